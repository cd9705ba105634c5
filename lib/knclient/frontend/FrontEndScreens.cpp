/*
 * Fills a table of factories, one per front-end screen, and builds no screen itself. Each factory
 * gets the KorvaneUI when it is called and adds the services it captured here.
 */
#include "knclient/frontend/FrontEndScreens.h"

#include <memory>

#include "knclient/frontend/CreateCharacter.h"
#include "knclient/frontend/CreditsScreen.h"
#include "knclient/frontend/InstantActionUI.h"
#include "knclient/frontend/LoadingScreen.h"
#include "knclient/frontend/Login.h"
#include "knclient/frontend/NewsUI.h"
#include "knclient/frontend/SelectEmpireUI.h"
#include "knclient/frontend/SelectServerUI.h"
#include "knclient/frontend/SplashScreen.h"
#include "knclient/frontend/WorldCharacterManagementUI.h"
#include "knclient/ui/KorvaneUI.h"

// The services must outlive the creators and the screens they make, because only their address is
// stored. Installing again replaces the factories set before.
void InstallFrontEndScreens(KorvaneUICreators& creators, FrontEndServices& services) {
    // The lambdas copy this pointer, so none of them refers to a local of this function.
    FrontEndServices* shared = &services;
    creators.splashScreen = [shared](KorvaneUI& ui) {
        return std::make_unique<SplashScreen>(ui, *shared);
    };
    creators.loadingScreen = [shared](KorvaneUI& ui) {
        return std::make_unique<LoadingScreen>(ui, *shared);
    };
    creators.creditsScreen = [shared](KorvaneUI& ui) {
        // Each call makes a new screen and hands its ownership to the caller; CreditsScreen keeps
        // references to both arguments.
        return std::make_unique<CreditsScreen>(ui, *shared);
    };
    creators.login = [shared](KorvaneUI& ui) { return std::make_unique<Login>(ui, *shared); };
    creators.news = [shared](KorvaneUI& ui) { return std::make_unique<NewsUI>(ui, *shared); };
    creators.selectServer = [shared](KorvaneUI& ui) {
        return std::make_unique<SelectServerUI>(ui, *shared);
    };
    creators.selectEmpire = [shared](KorvaneUI& ui) {
        return std::make_unique<SelectEmpireUI>(ui, *shared);
    };
    creators.instantAction = [shared](KorvaneUI& ui) {
        return std::make_unique<InstantActionUI>(ui, *shared);
    };
    creators.createCharacter = [shared](KorvaneUI& ui) {
        return std::make_unique<CreateCharacter>(ui, *shared);
    };
    // The field and class names differ here: characterList makes a WorldCharacterManagementUI.
    creators.characterList = [shared](KorvaneUI& ui) {
        return std::make_unique<WorldCharacterManagementUI>(ui, *shared);
    };
}

#include "knclient/frontend/FrontEndScreens.h"

#include <memory>

#include "knclient/frontend/CreditsScreen.h"
#include "knclient/frontend/LoadingScreen.h"
#include "knclient/frontend/NewsUI.h"
#include "knclient/frontend/SplashScreen.h"
#include "knclient/ui/KorvaneUI.h"

void InstallFrontEndScreens(KorvaneUICreators& creators, FrontEndServices& services) {
    FrontEndServices* shared = &services;
    creators.splashScreen = [shared](KorvaneUI& ui) {
        return std::make_unique<SplashScreen>(ui, *shared);
    };
    creators.loadingScreen = [shared](KorvaneUI& ui) {
        return std::make_unique<LoadingScreen>(ui, *shared);
    };
    creators.creditsScreen = [shared](KorvaneUI& ui) {
        return std::make_unique<CreditsScreen>(ui, *shared);
    };
    creators.news = [shared](KorvaneUI& ui) { return std::make_unique<NewsUI>(ui, *shared); };
}

/*
 * Installs a query that looks up the UI manager at each call and answers false without one.
 */
#include "knclient/ui/SecretFieldQuery.h"

#include "knclient/input/InputSystem.h"
#include "ui/UIManager.h"

void InstallUISecretFieldQuery() {
    InputSystem::SetSecretFieldQuery([] {
        const UIManager* manager = UIManager::GetInstance();
        return manager != nullptr && manager->IsSecretFieldFocused();
    });
}

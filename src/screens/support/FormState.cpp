/*
 * Provides the form fields' shared state through the current AppContext, starting with the default
 * ignore list.
 */
#include "src/screens/support/FormState.h"

#include "src/host/AppContext.h"
#include "src/screens/components/ErrorManager.h"

namespace app {

FormState::FormState()
    : ignoreList(ErrorManager::defaultIgnoreList())
{
}

FormState& FormState::current() { return AppContext::current().facadeState<FormState>(); }

}

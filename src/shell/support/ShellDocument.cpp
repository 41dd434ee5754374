#include "src/shell/support/ShellDocument.h"

#include "src/persian/Unicode.h"
#include "src/persian/UnicodeStatic.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/popForm/PopMenu.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/tabMenu/TabMenuManager.h"

namespace app {

AppWithContentSwitches ShellDocument::appSwitches()
{
    return { .supportsMultiLanguage = true,
        .autoLanguageConvertEnabled = false,
        .animagePageContents = false,
        .autoChangeMusics = false,
        .skipAllAnimations = false,
        .manageStageManager = true,
        .loadConfig = true };
}

ShellDocument::ShellDocument()
    : AppWithContent(appSwitches())
{
    startShell();
}

void ShellDocument::startShell()
{
    UnicodeStatic::setID(shapedTextCache);
    Unicode::estesna = Unicode::appEstesna;
    // Has to run before a tab is constructed, since TabItemBass throws when there is no
    // dispatcher.
    TabMenuManager::setup();
    StageManager::add("pageManagerMovie_css", { .y = -1 });
    for (auto const* name : { "arm_css", "arm2_css", "back_css", "titleApp_css", "menu_css", "menu2Btn_css" })
        StageManager::add(name, { .y = -1 });
    // The footer alone gets 1; the other clips get -1, the opposite edge.
    StageManager::add("footer_css", { .y = 1 });
    StageManager::add("about_css", { .y = -1 });
    StageManager::add("favorit_css", { .y = -1 });
    // The back key and a tap beside a dialog choose its button titled "back".
    if (auto* language = Contents::lang())
        PopMenu::backEnable(language->t()["back"]);
}

}

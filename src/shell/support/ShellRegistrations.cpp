/*
 * Ties each qualified class name to the C++ type to be made for it, so that code and artwork which
 * know a class only by its text can have it built. The whole list goes into the registry passed
 * in, and MainLayout::registerClasses calls it once the toolkit's classes are in.
 */
#include "src/shell/support/ShellRegistrations.h"

#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/appManager/ContentNameDispatcher.h"
#include "src/shell/appManager/DeveloperPage.h"
#include "src/shell/appManager/Image.h"
#include "src/shell/appManager/Intro.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/MainAnim.h"
#include "src/shell/appManager/MenuContainer.h"
#include "src/shell/appManager/MenuManager.h"
#include "src/shell/appManager/PageContainer.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleManager.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/appManager/VersionTracer.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/DynamicLinksNoList.h"
#include "src/shell/contents/DynamicPage.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/contents/LinkItemButtons.h"
#include "src/shell/contents/ParagPage.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopField.h"
#include "src/shell/popForm/PopFieldDate.h"
#include "src/shell/popForm/PopFieldTime.h"
#include "src/shell/popForm/PopMenuContenDisplay.h"

#include "platform/core/ClassRegistry.h"

namespace app {

void addShellClasses(rt::ClassRegistry& registry)
{
    // MainLayout::registerClasses looks for this name to tell whether the toolkit's and the
    // shell's classes are already in. If it is renamed or removed here, that check has to change
    // too, or a second call would add the whole list again.
    registry.add<MainAnim>("appManager.MainAnim");
    registry.add<Intro>("appManager.Intro");
    registry.add<PageManager>("appManager.PageManager");
    registry.add<PageContainer>("appManager.PageContainer");
    registry.add<MenuManager>("appManager.MenuManager");
    registry.add<MenuContainer>("appManager.MenuContainer");
    registry.add<TitleManager>("appManager.TitleManager");
    registry.add<TitleText>("appManager.TitleText");
    registry.add<ContentNameDispatcher>("appManager.ContentNameDispatcher");
    registry.add<Image>("appManager.Image");
    registry.add<LightImage>("appManager.LightImage");
    registry.add<VersionTracer>("appManager.VersionTracer");
    // The name comes from the class's own constant, so code that refers to the constant stays in
    // step with the registry.
    registry.add<DeveloperPage>(DeveloperPage::className);
    registry.add<TextParag>("appManager.TextParag");
    registry.add<DynamicLinks>("contents.DynamicLinks");
    registry.add<DynamicLinksNoList>("contents.DynamicLinksNoList");
    registry.add<LinkItem>("contents.LinkItem");
    registry.add<LinkItemButtons>("contents.LinkItemButtons");
    registry.add<DynamicPage>("contents.DynamicPage");
    registry.add<ParagPage>("contents.ParagPage");
    // These two are registered without a package in front, unlike the classes around them.
    registry.add<PopMenu1>("PopMenu1");
    registry.add<PopMenu2>("PopMenu2");
    registry.add<PopMenu>("popForm.PopMenu");
    // Lookups go by the exact text, so the spelling here has to stay the same as in whatever asks
    // for the class.
    registry.add<PopMenuContenDisplay>("popForm.PopMenuContenDisplay");
    registry.add<PopButton>("popForm.PopButton");
    registry.add<PopField>("popForm.PopField");
    registry.add<PopFieldDate>("popForm.PopFieldDate");
    registry.add<PopFieldTime>("popForm.PopFieldTime");
}

}

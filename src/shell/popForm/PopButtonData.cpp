/*
 * Builds the data of one dialog button from its options and names its fields for the record
 * system.
 */
#include "src/shell/popForm/PopButtonData.h"

namespace app {

PopButtonData::PopButtonData(std::string buttonTitle, PopButtonOptions options)
    : title(std::move(buttonTitle))
    , selectable(options.selectable)
    , singleLine(options.singleLine)
    , buttonFrame(options.buttonFrame)
    , buttonImage(std::move(options.buttonImage))
    , ignoreButtonFrameOnLining(options.ignoreButtonFrameOnLining)
{
    // A null or undefined id is skipped, so the field keeps its undefined default; 0 and empty
    // text are real ids and are stored.
    if (!options.id.isNullish())
        id = std::move(options.id);
}

std::vector<rt::RecordField> PopButtonData::recordFields()
{
    using R = PopButtonData;
    // The quoted names are how the fields are known outside C++, so renaming a member must leave
    // its string as it is.
    return {
        rt::field("title", &R::title),
        rt::field("id", &R::id),
        rt::field("selectable", &R::selectable),
        rt::field("singleLine", &R::singleLine),
        rt::field("buttonFrame", &R::buttonFrame),
        rt::field("buttonImage", &R::buttonImage),
        rt::field("ignoreButtonFrameOnLining", &R::ignoreButtonFrameOnLining),
        rt::field("buttonDisplayObject", &R::buttonDisplayObject),
    };
}

}

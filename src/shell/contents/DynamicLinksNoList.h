#pragma once

#include "platform/display/MovieClip.h"

namespace app {

// The drawn clip a list shows in place of rows when its page has no links.
class DynamicLinksNoList : public rt::MovieClip { };

}

#include "src/shell/appManager/TitleText.h"

#include "src/persian/Unicode.h"
#include "src/toolkit/Obj.h"

#include <algorithm>

namespace app {

TitleText::TitleText()
    : m_field(Obj::findThisClass<rt::TextField>(this))
{
    if (!m_field) {
        m_field = std::make_shared<rt::TextField>();
        addChild(m_field);
    }
    m_field->setText("");
}

void TitleText::setUp(std::string_view text, TitleTextOptions options)
{
    m_text = std::string(text);
    std::replace(m_text.begin(), m_text.end(), '\n', ' ');
    std::replace(m_text.begin(), m_text.end(), '\r', ' ');
    m_field->setText(options.persian ? shaped(m_text) : m_text);
}

std::string TitleText::shaped(std::string_view text)
{
    Unicode shaper;
    return shaper.toUnicode(text);
}

}

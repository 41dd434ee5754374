#pragma once

#include <string>

namespace app {

// The notices and checks shared by the alert and inquiry forms.
class FormNotices {
public:
    FormNotices() = delete;

    static constexpr char const* incomplete = "لطفا موارد خواسته شده را به صورت کامل و صحیح وارد نمایید";
    static constexpr char const* badMobile = "در وارد کردن شماره موبال دقت نمایید";
    static constexpr char const* badPrice = "در وارد کردن مبلغ بیشتر دقت نمایید";
    static constexpr char const* badEmail = "ایمیل وارد شده صحیح نمی باشد";
    static constexpr char const* sent
        = "درخواست شما با موفقیت ارسال شد، در صورت ثبت هر موردی مطابق با درخواستتان از "
          "طریق ایمیل شما را مطلع خواهیم نمود";
    static constexpr char const* notSent = "در ارسال درخواست شما خطایی رخ داده است";
    static constexpr double sentNoticeMs = 8000;

    // Reads as a number and has 11 to 15 characters.
    static bool isMobileNumber(std::string const& text);
    // The notice of a send's outcome: closes the wait notice first.
    static void showOutcome(bool accepted);
};

}

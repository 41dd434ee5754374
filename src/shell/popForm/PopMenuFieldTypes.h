#pragma once

namespace app {

// The kinds of dialog input field; the field lists keep the bare numbers.
struct PopMenuFieldTypes {
    static constexpr unsigned STRING = 0;
    static constexpr unsigned DATE = 1;
    static constexpr unsigned TIME = 2;
    // A text field that answers a tap with "FIELD_SELECTED".
    static constexpr unsigned CLICK = 3;
    static constexpr unsigned PHONE = 4;
    // A text field that cycles through fixed values on each tap.
    static constexpr unsigned RadioButton = 5;

    static PopMenuFieldTypes stringType() { return { STRING }; }
    static PopMenuFieldTypes dateType() { return { DATE }; }
    static PopMenuFieldTypes timeType() { return { TIME }; }

    unsigned type = STRING;
};

}

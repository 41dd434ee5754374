#pragma once

#include "src/screens/components/ComponentManager.h"

#include "platform/core/Subscription.h"

namespace app {

// A tick box of the form: a two-state clip with frames "true" and "false". Ticked when the
// stored value's text is "true" in any case; a tap flips it and writes the state.
class ChekBoxSingel : public ComponentManager {
public:
    ChekBoxSingel();

    bool ticked() const { return m_ticked; }

protected:
    void placed() override;

private:
    void write();

    bool m_ticked = false;
    rt::Subscription m_taps;
};

}

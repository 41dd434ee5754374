#pragma once

namespace rt {

// Something the loop polls each turn for finished I/O (HTTP transfers, file work). poll()
// may wait up to maxWaitMs for activity; it delivers completions by posting tasks to the
// loop, so they run on a later turn.
class IoSource {
public:
    virtual ~IoSource() = default;
    virtual void poll(double maxWaitMs) = 0;
    // Whether work is outstanding (the loop then keeps polling).
    virtual bool hasPendingWork() const = 0;
};

}

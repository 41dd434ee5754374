#pragma once

#include "src/screens/components/ErrorItem.h"
#include "src/screens/components/ErrorManager.h"

#include "platform/core/Record.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Base of every form field, and on its own the form's handle on what the fields share for the
// run: one value store, field name to value, mirrored into one typed record. Every write goes
// into the store and the record, is checked at once and is announced as the bubbling
// "CHANG". A field shows its error mark `filedCorrect_mc` while its latest check failed.
// A field kind does what it does while it is built in placed(): the instance name it reads
// and writes under is set only after construction.
class ComponentManager : public rt::MovieClip {
public:
    ComponentManager();
    ~ComponentManager() override;

    // Binds the store to the record. With initial values the store becomes a plain copy of
    // them through their JSON text; then the store is written into the record.
    void setup(std::shared_ptr<rt::Record> catcherObject, rt::Value const& defultValue = rt::Value());
    // Writes, checks and announces one value; true when the check failed.
    bool setObj(std::string const& name, rt::Value value, std::string_view type = {});
    // The store's value under the name; undefined when absent.
    rt::Value getObj(std::string const& name) const;
    // Shows the error mark while the flag is true.
    void error(bool failed);
    std::shared_ptr<rt::Record> const& obj() const;
    std::vector<ErrorItem> errorlist() const;
    bool finedError() const;
    // Empties the store; the record, the flags and the error table stay.
    void resetData();
    // Writes the whole store into the bound record.
    void bindStore();

    std::shared_ptr<rt::DisplayObject> const& filedCorrect() const { return m_filedCorrect; }

protected:
    // Runs once, when the field is first added to a parent (its instance name is set by then).
    virtual void placed() { }
    // Replaces the record's list under the name by the list, after writing the store into the
    // record, and checks and announces it like setObj; the store keeps no copy, so a large list
    // (the photos) is never copied by a later write.
    bool setRecordList(std::string const& name, rt::ValueList list, std::string_view type = {});
    // Records the field as empty (its "empty" error unless ignored) without writing a value:
    // for a field that could not offer a choice. True when that is an error.
    bool markUnchosen(std::string const& name);
    ErrorManager& errorManager() { return m_errorManager; }

private:
    void setFlag(std::string const& name, bool failed);
    void announce(std::string const& name, std::string_view type);

    ErrorManager m_errorManager;
    std::shared_ptr<rt::DisplayObject> m_filedCorrect;
    bool m_placed = false;
    rt::SubscriptionBag m_subscriptions;
};

}

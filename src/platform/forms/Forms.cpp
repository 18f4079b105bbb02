/*
 * Keeps the registry of open default windows and destroys them on request. Entries hold QPointers,
 * so a window destroyed elsewhere turns null, and prune drops it before the lookups dereference
 * anything. Unloading takes the entry out first, then runs the hook, hides the window and deletes
 * it.
 */
#include "platform/forms/Forms.h"

namespace kuz::platform {

namespace {
struct Entry
{
    std::type_index type;
    QPointer<Form> form;
};
std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}
void prune()
{
    auto &r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Entry &e) { return !e.form; }), r.end());
}
} // namespace

Form *Forms::find(std::type_index type)
{
    prune();
    for (const Entry &e : registry()) {
        if (e.type == type)
            return e.form;
    }
    return nullptr;
}

void Forms::add(std::type_index type, Form *form)
{
    registry().push_back({ type, form });
}

void Forms::unload(std::type_index type)
{
    Form *f = find(type);
    if (!f)
        return;
    // Out of the registry before the hook runs, so a hook that looks up this class does not find
    // the window about to be deleted.
    auto &r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Entry &e) { return e.form == f; }),
            r.end());
    f->unload();
    f->hide();
    delete f;
}

Form *Forms::byName(const QString &name)
{
    prune();
    for (const Entry &e : registry()) {
        if (e.form->objectName() == name)
            return e.form;
    }
    return nullptr;
}

std::vector<Form *> Forms::all()
{
    prune();
    std::vector<Form *> out;
    for (const Entry &e : registry())
        out.push_back(e.form);
    return out;
}

void Forms::unloadAll()
{
    unloadAllExcept(nullptr);
}

void Forms::unloadAllExcept(const Form *keep)
{
    // An unload hook may load or unload other windows: look again after each one.
    for (;;) {
        prune();
        auto &r = registry();
        auto it = std::find_if(r.rbegin(), r.rend(), [&](const Entry &e) { return e.form != keep; });
        if (it == r.rend())
            return;
        Form *f = it->form;
        // A reverse iterator's base() lies one past its element, hence the extra step: with three
        // entries and the last one found, this erases index 2.
        r.erase(std::next(it).base());
        f->unload();
        f->hide();
        delete f;
    }
}

} // namespace kuz::platform

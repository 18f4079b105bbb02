#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Modal.h"

#include <QPointer>

#include <map>
#include <typeindex>
#include <vector>

namespace kuz::platform {

// Default instances: a window is addressed by its class; the first reference creates and
// loads it, unload() runs its unload hook and destroys it, so the next reference starts anew.
class Forms
{
public:
    template <typename T> static T *get()
    {
        if (auto *f = find(typeid(T)))
            return static_cast<T *>(f);
        auto *f = new T();
        add(typeid(T), f);
        f->load();
        return f;
    }

    template <typename T> static bool loaded() { return find(typeid(T)) != nullptr; }

    template <typename T> static void unload() { unload(typeid(T)); }

    // The default instance shown modally over `frm`, then unloaded: each opening starts from the
    // window's defaults.
    template <typename T> static void runOnce(QWidget *frm = nullptr)
    {
        T *ventana = get<T>();
        ventana->frm = frm;
        Modal::run(*ventana);
        unload<T>();
    }

    // A picker's calling protocol: the default instance told its caller and the controls that
    // receive its result, then shown modally (it stays loaded; the caller unloads it when it
    // must start anew). The dialog's result.
    template <typename T>
    static int llamaModal(QWidget *frm, QWidget *oControl, QWidget *oControl2 = nullptr)
    {
        T *picker = get<T>();
        picker->frm = frm;
        picker->oControl = oControl;
        picker->oControl2 = oControl2;
        return Modal::run(*picker);
    }

    // The open default instance named `name` (objectName), nullptr when none.
    static Form *byName(const QString &name);
    // Every open default instance, in creation order.
    static std::vector<Form *> all();
    static void unloadAll();
    // Every open default instance but `keep`, newest first.
    static void unloadAllExcept(const Form *keep);

private:
    static Form *find(std::type_index type);
    static void add(std::type_index type, Form *form);
    static void unload(std::type_index type);
};

} // namespace kuz::platform

#pragma once

#include "ModalRunner.h"

#include <QDialog>
#include <QPointer>

#include <utility>

namespace Win {

// A modal window made on the heap as the child of a window that may be freed while it is up (the
// host freeing its panel, say), which then frees it along; one on the stack would not survive
// that. It is deleted when this goes, unless its owner already did so. Run answers Rejected for
// a window that went with its owner: the caller then touches neither the window nor its owner.
//   TOwnedModal<TPageSetupDialog> setup(settings, this);
//   if (setup.Run() != QDialog::Accepted)
//       return;
template <typename T>
class TOwnedModal {
public:
    template <typename... TArgs>
    explicit TOwnedModal(TArgs &&...args) : m_window(new T(std::forward<TArgs>(args)...))
    {
    }
    ~TOwnedModal() { delete m_window.data(); }
    TOwnedModal(const TOwnedModal &) = delete;
    TOwnedModal &operator=(const TOwnedModal &) = delete;

    T *operator->() const { return m_window.data(); }
    T &operator*() const { return *m_window; }

    int Run()
    {
        const int result = RunModal(*m_window);
        return m_window ? result : int(QDialog::Rejected);
    }

private:
    QPointer<T> m_window;
};

} // namespace Win

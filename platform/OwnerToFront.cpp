// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnerToFront.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#if defined(NESTWISE_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace nestwise {

namespace {

#if defined(NESTWISE_HAVE_XCB)

// On X11, ownership is two things the window manager reads: WM_TRANSIENT_FOR, which names
// the owner, and the dialog window type, which on its own makes a window transient for its
// whole application. Both have to go for the owner to come up over the window, and both come
// back exactly as Qt set them.
class X11Ownership {
public:
    static std::unique_ptr<X11Ownership> of(QWidget& window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection() || !window.testAttribute(Qt::WA_WState_Created))
            return nullptr;
        return std::unique_ptr<X11Ownership>(
            new X11Ownership(x11->connection(), static_cast<xcb_window_t>(window.winId())));
    }

    // Tells the window manager that the window is an ordinary one, remembering what it said.
    void release() {
        m_transientFor = read(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        m_types = read(m_typeAtom, XCB_ATOM_ATOM);
        // The type goes first: a window manager re-reads the type when WM_TRANSIENT_FOR
        // changes, and a dialog still typed so would be made transient for the application.
        const xcb_atom_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        if (normal != XCB_ATOM_NONE)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_typeAtom,
                                XCB_ATOM_ATOM, 32, 1, &normal);
        xcb_delete_property(m_connection, m_window, XCB_ATOM_WM_TRANSIENT_FOR);
        // The owner's raise that follows must reach the window manager after this.
        xcb_flush(m_connection);
    }

    // Puts back what release() took away.
    void restore() {
        write(m_typeAtom, XCB_ATOM_ATOM, m_types);
        write(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, m_transientFor);
        xcb_flush(m_connection);
    }

private:
    X11Ownership(xcb_connection_t* connection, xcb_window_t window)
        : m_connection(connection), m_window(window), m_typeAtom(atom("_NET_WM_WINDOW_TYPE")) {}

    xcb_atom_t atom(const char* name) const {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // A property of 32-bit values (a window or a list of atoms), empty when it is not set.
    std::vector<uint32_t> read(xcb_atom_t property, xcb_atom_t type) const {
        std::vector<uint32_t> values;
        if (property == XCB_ATOM_NONE) return values;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, m_window, property, type, 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    void write(xcb_atom_t property, xcb_atom_t type, const std::vector<uint32_t>& values) {
        if (property == XCB_ATOM_NONE) return;
        if (values.empty())
            xcb_delete_property(m_connection, m_window, property);
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, property, type, 32,
                                static_cast<uint32_t>(values.size()), values.data());
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_typeAtom;
    std::vector<uint32_t> m_transientFor;
    std::vector<uint32_t> m_types;
};

// Watches the released window and owns it again on the person's first return to it: its first
// activation after the owner has had the front (an activation still under way when the owner
// was raised is not a return), or its being shown or hidden. It lives as the window's child,
// so it goes with the window.
class OwnAgainOnReturn : public QObject {
public:
    static constexpr const char* kName = "ownAgainOnReturn";

    OwnAgainOnReturn(QWidget& window, QWidget& owner, std::unique_ptr<X11Ownership> ownership)
        : QObject(&window), m_window(&window), m_owner(&owner), m_ownership(std::move(ownership)) {
        setObjectName(QString::fromLatin1(kName));
        window.installEventFilter(this);
        owner.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_owner) {
            if (type == QEvent::WindowActivate) {
                m_ownerHadTheFront = true;
                m_owner->removeEventFilter(this);
            }
        } else if (watched == m_window) {
            if (type == QEvent::Show || type == QEvent::Hide ||
                (type == QEvent::WindowActivate && m_ownerHadTheFront))
                ownAgain();
        }
        return false;
    }

private:
    void ownAgain() {
        m_window->removeEventFilter(this);
        if (m_owner) m_owner->removeEventFilter(this);
        m_ownership->restore();
        // Off the window at once, so that a new release makes a new watcher.
        setParent(nullptr);
        deleteLater();
    }

    QWidget* m_window;
    QPointer<QWidget> m_owner;
    std::unique_ptr<X11Ownership> m_ownership;
    bool m_ownerHadTheFront = false;
};

#endif

} // namespace

void bringOwnerToFront(QWidget& window) {
    QWidget* parent = window.parentWidget();
    if (!parent) return;
    QWidget* owner = parent->window();
#if defined(NESTWISE_HAVE_XCB)
    // A window released before and not yet returned to keeps its one watcher.
    if (!window.findChild<QObject*>(QString::fromLatin1(OwnAgainOnReturn::kName),
                                    Qt::FindDirectChildrenOnly)) {
        if (std::unique_ptr<X11Ownership> ownership = X11Ownership::of(window)) {
            ownership->release();
            new OwnAgainOnReturn(window, *owner, std::move(ownership));
        }
    }
#endif
    owner->raise();
    owner->activateWindow();
}

} // namespace nestwise

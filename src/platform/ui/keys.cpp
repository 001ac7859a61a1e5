#include "platform/ui/keys.h"

#include "platform/legacy/textfile.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace ui {

int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? vbKeyNumpad0 : vbKey0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : 0;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : 0;
    case Qt::Key_Period:
    case Qt::Key_Comma: return keypad ? vbKeyDecimal : 0;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : 0;
    }
    return 0;
}

int vbKeyCode(const QKeyEvent& event)
{
    return vbKeyCode(event.key(), event.modifiers());
}

int vbShiftState(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier) s |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) s |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int keyAscii(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    }
    // Only a printable character is typed: Delete (its text is DEL, 127) and
    // the control characters of other keys type nothing.
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return 0;
    const QByteArray b = legacy::toWin1252(text.left(1));
    return b.isEmpty() ? 0 : int(quint8(b[0]));
}

namespace {

bool isPlainEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether Enter reaching `watched` presses a button of its own: a box (a
// message or input box) presses its default button on Enter in its boxes.
bool pressesDefaultButton(QObject* watched)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog) return false;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible()) return b->isEnabled();
    return false;
}

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isPlainEnter(*key)) return false;
        // Command buttons only: a check box or an option button takes no Enter.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return key->isAutoRepeat() && pressesDefaultButton(watched);
        if (!button->isEnabled()) return false;
        // The key's repeats while it is held press nothing: held in the last
        // box, the first press moves the focus to the button and stops there.
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

// Remembers whether the operator's last press was a key or the mouse, and
// marks the window of a focus moved after a key (by the key's own handler,
// or a window coming up after it) as the toolkit marks it after Tab.
class KeysShowTheFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            lastWasKey_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            lastWasKey_ = false;
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!lastWasKey_ || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::MenuBarFocusReason || reason == Qt::NoFocusReason)
                break;
            if (auto* w = qobject_cast<QWidget*>(watched)) w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    bool lastWasKey_ = false;
};

}  // namespace

void PressFocusedButtonOnEnter()
{
    static QPointer<EnterPressesButton> filter;
    if (!filter && qApp) {
        filter = new EnterPressesButton(qApp);
        qApp->installEventFilter(filter);
    }
}

void ShowFocusMovedByKeys()
{
    static QPointer<KeysShowTheFocus> filter;
    if (!filter && qApp) {
        filter = new KeysShowTheFocus(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace ui

#include "TRopWin.h"

#include "TRopInst.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QPointer>

TRopWin::TRopWin(QObject *owner) : QObject(owner) {}

void TRopWin::Popup()
{
    if (m_lines.isEmpty()) {
        Win::MessageBox(Win::HandleOf(QApplication::activeWindow()), QStringLiteral("The Lines is empty"),
                        QStringLiteral("Error"), Win::MB_OK);
        return;
    }
    // The note belongs to the form the help is of, so that a form that closes ends it too; on
    // the heap, so that a form freed while it is up takes it along.
    const QPointer<TRopInst> note = new TRopInst(qobject_cast<QWidget *>(parent()));
    // The note shown carries the popup's name, so that a scripted run can reach it.
    note->setObjectName(objectName());
    note->Prepare(m_font, m_brush, m_lines, m_xPos, m_yPos, m_timeClose);
    note->ShowModal();
    delete note.data();
}

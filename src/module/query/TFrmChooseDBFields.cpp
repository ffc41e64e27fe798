/*
 * When the dialog is shown, it fills a check list with the grid's tag-0 columns, and each item
 * carries its column index in its image index. On confirm it writes the check states back to those
 * columns. SetGrid must come before showing; without a grid the list stays empty and 确 定 does
 * nothing.
 */
#include "TFrmChooseDBFields.h"

#include "TAdvDBGridEh.h"
#include "platform/data/EPlatformError.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {

// The four buttons share one row at y 177, below the list and the green line, with their left
// edges 75 apart.
TFlatButton *Button(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *button = new TFlatButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 177, 70, 22);
    button->SetColorBorder(clGreen);
    return button;
}

} // namespace

TFrmChooseDBFields::TFrmChooseDBFields(QWidget *owner) : TDialogForm(owner), ltvChoose(new TListView(this))
{
    setWindowTitle(QStringLiteral("选择项目"));
    setFixedSize(312, 204);
    SetColor(this, 14614267);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen, not on the owner.
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);

    ltvChoose->setObjectName(QStringLiteral("ltvChoose"));
    ltvChoose->setGeometry(0, 0, 312, 169);
    ltvChoose->SetViewStyle(TListView::vsList);
    ltvChoose->SetCheckboxes(true);
    auto *line = new QFrame(this);
    line->setGeometry(0, 171, 312, 2);
    line->setStyleSheet(QStringLiteral("background: #008000;"));

    btnAll = Button(this, "btnAll", QStringLiteral("全  选(&A)"), 8);
    btnno = Button(this, "btnno", QStringLiteral("全不选(&N)"), 83);
    btnok = Button(this, "btnok", QStringLiteral("确  定(&O)"), 158);
    btncancel = Button(this, "btncancel", QStringLiteral("取  消(&C)"), 233);
    Win::ConnectGuarded(btnAll, &TFlatButton::clicked, this, [this] { btnAllClick(); });
    Win::ConnectGuarded(btnno, &TFlatButton::clicked, this, [this] { btnnoClick(); });
    Win::ConnectGuarded(btnok, &TFlatButton::clicked, this, [this] { btnokClick(); });
    Win::ConnectGuarded(btncancel, &TFlatButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TFrmChooseDBFields::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // Only a show the program asks for refills the list, so each opening rebuilds it from the
    // grid's current columns and states.
    if (!event->spontaneous())
        FormShow();
}

void TFrmChooseDBFields::FormShow()
{
    ltvChoose->ClearItems();
    if (!m_grid)
        return;
    for (int column = 0; column < m_grid->ColumnCount(); ++column) {
        const TColumnEh &c = m_grid->Columns(column);
        if (c.Tag() != 0)
            continue;
        TListItem *item = ltvChoose->AddItem(c.TitleCaption());
        item->SetChecked(c.Visible());
        // The column index is kept because skipped tag-1 columns make the list position differ
        // from the column index.
        item->SetImageIndex(column);
    }
    ltvChoose->setFocus();
}

void TFrmChooseDBFields::btnAllClick()
{
    for (int i = 0; i < ltvChoose->ItemCount(); ++i)
        ltvChoose->Item(i)->SetChecked(true);
}

void TFrmChooseDBFields::btnnoClick()
{
    for (int i = 0; i < ltvChoose->ItemCount(); ++i)
        ltvChoose->Item(i)->SetChecked(false);
}

void TFrmChooseDBFields::btnokClick()
{
    if (!m_grid)
        return;
    int checked = 0;
    for (int i = 0; i < ltvChoose->ItemCount(); ++i)
        checked += ltvChoose->Item(i)->Checked() ? 1 : 0;
    // With 2 frozen columns, at least 3 boxes must be checked. Tag-1 columns are not in the list
    // and so never count.
    if (checked <= m_grid->FrozenCols()) {
        Win::MessageBox(Win::HandleOf(this), QStringLiteral("所选列数必须大于固定列数!"), QStringLiteral("警告"),
                        Win::MB_ICONWARNING);
        return;
    }
    try {
        for (int i = 0; i < ltvChoose->ItemCount(); ++i) {
            const TListItem *item = ltvChoose->Item(i);
            // Skips an item whose index no longer names a column of the grid.
            if (item->ImageIndex() >= 0 && item->ImageIndex() < m_grid->ColumnCount())
                m_grid->Columns(item->ImageIndex()).SetVisible(item->Checked());
        }
    } catch (const EPlatformError &error) {
        Win::MessageBox(Win::HandleOf(this), error.Message(), QStringLiteral("错误"), Win::MB_ICONERROR);
    }
    SetModalResult(mrYes);
}

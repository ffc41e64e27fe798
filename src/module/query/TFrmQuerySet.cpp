/*
 * Runs the modal condition dialog: the clerk picks a field, an operator and a value, and each Add
 * puts an expression row into lvwLogic. Once the list is not empty, each new expression is
 * preceded by a relation row (并且 or 或者), so expression and relation rows alternate. The list is
 * the dialog's whole state: Rows() reads it back, the popup menu and the Modify buttons edit it in
 * place, and a delete removes an expression together with its neighbouring relation. The field
 * choices come from the fields given to SetDataSet and are filled in on a programmatic show, so
 * SetDataSet has to come before ShowModal. On OK, TConditionBuilder turns the rows into the
 * condition text, which is kept in memSQL for ConditionText(); a failed build keeps the dialog
 * open with the builder's message.
 */
#include "TFrmQuerySet.h"

#include "TConditionBuilder.h"
#include "module/common/FlatDialog.h"
#include "module/common/TFrmHint.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TFlatMemo.h"
#include "platform/widgets/TKeyHooks.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "platform/win/ApplicationErrors.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

namespace {

// The two relation words; a relation row's fourth column holds one of them, and btnAddLogicClick
// compares the clerk's choice with Either to remember which one was picked last.
const QString Also = QStringLiteral("并且");
const QString Either = QStringLiteral("或者");
const QString HelpHeading = QStringLiteral("字段名称值的要求:");
// Joins the parts of the help text in CreateQuery and CreateFilter, and the two sentences of the
// delete question.
const QString CrLf = QStringLiteral("\r\n");

// The window's client area, and where its controls stand in it.
const QSize ClientSize(470, 330);

// Makes a green-bordered flat button with the given object name at a fixed place in its parent.
TFlatButton *Button(QWidget *parent, const char *name, const QString &caption, QRect bounds)
{
    auto *button = new TFlatButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(bounds);
    button->SetColorBorder(clGreen);
    return button;
}

} // namespace

TFrmQuerySet::TFrmQuerySet(bool filterMode, QWidget *owner)
    : TDialogForm(owner), gbxGoodsInfo(new QGroupBox(QStringLiteral("查询过滤条件设置："), this)),
      cbxField(new TFlatComboBox(gbxGoodsInfo)), cbxFactor(new TFlatComboBox(gbxGoodsInfo)),
      editValue(new TFlatEdit(gbxGoodsInfo)), memSQL(new TFlatMemo(this)), lvwLogic(new TListView(this)),
      pmnuSetField(new QMenu(this)), m_filterMode(filterMode)
{
    setWindowTitle(QStringLiteral("查询条件"));
    setFixedSize(ClientSize);
    SetColor(this, 14614267);
    SetKeyPreview(true);
    // Centres the fixed-size dialog on the primary screen; for example, a 1920×1080 screen at
    // origin 0,0 gives the position (725, 375).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);

    // memSQL only holds the condition text; it lies hidden behind the group box.
    memSQL->setObjectName(QStringLiteral("memSQL"));
    memSQL->setGeometry(4, 4, 462, 96);
    memSQL->hide();

    gbxGoodsInfo->setObjectName(QStringLiteral("gbxGoodsInfo"));
    gbxGoodsInfo->setGeometry(4, 4, 462, 96);
    for (const auto &[caption, x] : {std::pair{QStringLiteral("字段名称"), 8}, std::pair{QStringLiteral("条件"), 208},
                                     std::pair{QStringLiteral("值"), 314}}) {
        auto *label = new TLabel(caption, gbxGoodsInfo);
        label->move(x, 20);
    }
    cbxField->setObjectName(QStringLiteral("cbxField"));
    cbxField->setGeometry(8, 38, 196, 22);
    cbxField->SetStyle(TFlatComboBox::csDropDownList);
    cbxFactor->setObjectName(QStringLiteral("cbxFactor"));
    cbxFactor->setGeometry(208, 38, 102, 22);
    cbxFactor->SetStyle(TFlatComboBox::csDropDownList);
    cbxFactor->SetItems(TConditionBuilder::OperatorTexts());
    cbxFactor->SetItemIndex(0);
    editValue->setObjectName(QStringLiteral("editValue"));
    editValue->setGeometry(314, 38, 140, 22);

    // btnAddLogic and btnModifyOK share one place; only one of them shows at a time, switched by
    // ModifyExpressionClick and EndModify.
    btnAddLogic = Button(gbxGoodsInfo, "btnAddLogic", QStringLiteral("加  入(&A)"), QRect(8, 66, 70, 22));
    btnAddLogic->setToolTip(QStringLiteral("加入逻辑表达式"));
    btnModifyOK = Button(gbxGoodsInfo, "btnModifyOK", QStringLiteral("修改 &M"), QRect(8, 66, 70, 22));
    btnModifyOK->setToolTip(QStringLiteral("确认对逻辑表达式的修改"));
    btnModifyOK->hide();
    btnModifyCancel = Button(gbxGoodsInfo, "btnModifyCancel", QStringLiteral("放弃 &Q"), QRect(83, 66, 70, 22));
    btnModifyCancel->setToolTip(QStringLiteral("放弃对逻辑表达式的修改"));
    btnModifyCancel->hide();
    btnClearLogic = Button(gbxGoodsInfo, "btnClearLogic", QStringLiteral("清  空(&C)"), QRect(158, 66, 70, 22));
    // Only the caption tells filter mode from query mode; the click does the same thing in both.
    btnOK = Button(gbxGoodsInfo, "btnOK", filterMode ? QStringLiteral("过  滤(&O)") : QStringLiteral("查  询(&O)"),
                   QRect(233, 66, 70, 22));
    btnHelp = Button(gbxGoodsInfo, "btnHelp", QStringLiteral("帮  助(&H)"), QRect(308, 66, 70, 22));
    btnExit = Button(gbxGoodsInfo, "btnExit", QStringLiteral("退  出(&X)"), QRect(383, 66, 70, 22));

    lvwLogic->setObjectName(QStringLiteral("lvwLogic"));
    lvwLogic->setGeometry(4, 104, 462, 222);
    lvwLogic->SetViewStyle(TListView::vsReport);
    lvwLogic->SetColumnClick(false);
    lvwLogic->AddColumn(QStringLiteral("字段名称"), 198);
    lvwLogic->AddColumn(QStringLiteral("条件"), 100);
    lvwLogic->AddColumn(QStringLiteral("值"), 79);
    lvwLogic->AddColumn(QStringLiteral("逻辑关系"), 69);

    // The row list's popup menu; its entries are also the list's actions, so that a script
    // reaches them by caption.
    pmnuSetField->setObjectName(QStringLiteral("pmnuSetField"));
    mnuAddExpression = pmnuSetField->addAction(QStringLiteral("加入字段表达式"));
    mnuModifyExpression = pmnuSetField->addAction(QStringLiteral("修改字段表达式"));
    mnuModifyRelation = pmnuSetField->addMenu(QStringLiteral("修改逻辑表达式"));
    QAction *mnuOr = mnuModifyRelation->addAction(QStringLiteral("A 或者 B"));
    QAction *mnuAnd = mnuModifyRelation->addAction(QStringLiteral("A 并且 B"));
    mnuDeleteExpression = pmnuSetField->addAction(QStringLiteral("删除字段表达式"));
    mnuAddExpression->setData(0);
    mnuModifyExpression->setData(1);
    mnuOr->setData(0);
    mnuAnd->setData(1);
    mnuDeleteExpression->setData(2);
    lvwLogic->addActions(pmnuSetField->actions());
    lvwLogic->setContextMenuPolicy(Qt::CustomContextMenu);
    // UpdateMenu runs before the popup opens, so the enabled entries match the selection at that
    // moment.
    connect(lvwLogic, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        UpdateMenu();
        pmnuSetField->popup(lvwLogic->viewport()->mapToGlobal(at));
    });
    // The enabled state also follows every selection change, not only the opening of the menu.
    connect(lvwLogic, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateMenu(); });
    Win::ConnectGuarded(mnuAddExpression, &QAction::triggered, this, [this] { AddExpressionClick(); });
    Win::ConnectGuarded(mnuModifyExpression, &QAction::triggered, this, [this] { ModifyExpressionClick(); });
    Win::ConnectGuarded(mnuOr, &QAction::triggered, this, [this] { ModifyRelationClick(Either); });
    Win::ConnectGuarded(mnuAnd, &QAction::triggered, this, [this] { ModifyRelationClick(Also); });
    Win::ConnectGuarded(mnuDeleteExpression, &QAction::triggered, this, [this] { DeleteExpressionClick(); });

    Win::ConnectGuarded(btnAddLogic, &TFlatButton::clicked, this, [this] { btnAddLogicClick(); });
    Win::ConnectGuarded(btnModifyOK, &TFlatButton::clicked, this, [this] { btnModifyOKClick(); });
    Win::ConnectGuarded(btnModifyCancel, &TFlatButton::clicked, this, [this] { btnModifyCancelClick(); });
    Win::ConnectGuarded(btnClearLogic, &TFlatButton::clicked, this, [this] { btnClearLogicClick(); });
    Win::ConnectGuarded(btnOK, &TFlatButton::clicked, this, [this] { btnOKClick(); });
    Win::ConnectGuarded(btnHelp, &TFlatButton::clicked, this, [this] { btnHelpClick(); });
    Win::ConnectGuarded(btnExit, &TFlatButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Any change of field clears the value, so a value typed for one field is not carried over to
    // another; code that sets both must set the field first.
    connect(cbxField, &QComboBox::currentIndexChanged, editValue, &QLineEdit::clear);

    TKeyHooks *valueKeys = TKeyHooks::Of(editValue);
    // Enter or the keypad Enter in the value box acts as Add; setting key to 0 stops the key from
    // going any further.
    valueKeys->SetOnKeyDown([this](QWidget *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Win::Guarded([this] { btnAddLogic->click(); });
        }
    });
    // The carriage-return character that follows is swallowed too, so it never reaches the edit
    // box.
    valueKeys->SetOnKeyPress([](QWidget *, QChar &key) {
        if (key == QLatin1Char('\r'))
            key = QChar();
    });
    // Lets eventFilter see the key releases of the value box.
    editValue->installEventFilter(this);

    RemoveCaptionBar(this);
    // Sets the menu state for the empty list, with nothing selected.
    UpdateMenu();
}

std::unique_ptr<TFrmQuerySet> TFrmQuerySet::CreateQuery(const QString &caption, const QString &tableAliases,
                                                        const QString &helpText, const TConditionRows *rows,
                                                        const QString &substitutions, QWidget *owner)
{
    std::unique_ptr<TFrmQuerySet> form(new TFrmQuerySet(false, owner));
    if (!caption.trimmed().isEmpty())
        form->gbxGoodsInfo->setTitle(caption);
    form->m_tableAliases = tableAliases;
    // The heading, a line break, the caller's text, a second line break only when that text is
    // non-empty, then the builder's list help; with an empty helpText the result is the heading,
    // CrLf and the list help.
    form->m_helpText = HelpHeading + CrLf + helpText + (helpText.isEmpty() ? QString() : CrLf)
                       + TConditionBuilder::ListHelp();
    // Substitutions are separated by ';'; pieces are trimmed and blank ones dropped, so "a; ;b;"
    // gives the two entries "a" and "b".
    for (const QString &piece : substitutions.split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty())
            form->m_fieldMap << piece.trimmed();
    form->SetRows(rows);
    // Query mode always offers only the visible fields.
    form->m_visibleFieldsOnly = true;
    return form;
}

std::unique_ptr<TFrmQuerySet> TFrmQuerySet::CreateFilter(const QString &caption, bool visibleFieldsOnly,
                                                         const TConditionRows *rows, QWidget *owner)
{
    std::unique_ptr<TFrmQuerySet> form(new TFrmQuerySet(true, owner));
    if (!caption.trimmed().isEmpty())
        form->gbxGoodsInfo->setTitle(caption);
    form->m_helpText = HelpHeading + CrLf + TConditionBuilder::ListHelp();
    form->SetRows(rows);
    form->m_visibleFieldsOnly = visibleFieldsOnly;
    return form;
}

void TFrmQuerySet::SetDataSet(const TDataSet *dataSet)
{
    // A null dataset leaves no fields, so the field list shown on open is empty.
    m_fields = dataSet ? dataSet->FieldDefs() : QList<TFieldDef>();
}

void TFrmQuerySet::SetRows(const TConditionRows *rows)
{
    // Replaces any rows already listed; a null pointer leaves the list empty.
    lvwLogic->ClearItems();
    if (rows)
        for (const TConditionRow &row : *rows)
            AddRow(row);
}

void TFrmQuerySet::AddRow(const TConditionRow &row)
{
    // The caption is the first column, and the operator, value and relation are the next three;
    // IsRelationRow and Rows() rely on this layout.
    lvwLogic->AddItem(row.Caption, {row.Operator, row.Value, row.Relation});
}

TConditionRows TFrmQuerySet::Rows() const
{
    TConditionRows rows;
    for (int i = 0; i < lvwLogic->ItemCount(); ++i) {
        const TListItem *item = lvwLogic->Item(i);
        // Reads the four columns back in the order AddRow wrote them, so rows passed to SetRows
        // come back unchanged.
        rows.append(TConditionRow{item->Caption(), item->SubItem(0), item->SubItem(1), item->SubItem(2)});
    }
    return rows;
}

QString TFrmQuerySet::ConditionText() const
{
    // Holds the text of the last successful BuildCondition, and is empty if none has succeeded.
    return memSQL->toPlainText();
}

bool TFrmQuerySet::IsRelationRow(const TListItem *item) const
{
    // A row is a relation row when its relation column is non-empty; a null item counts as no
    // relation, so callers can pass Selected() without checking it.
    return item && !item->SubItem(2).isEmpty();
}

void TFrmQuerySet::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // Only a show asked for by the program refills the field list; a spontaneous show from the
    // window system keeps the current choice.
    if (!event->spontaneous())
        FormShow();
}

void TFrmQuerySet::FormShow()
{
    // The builder, made from the current fields and mode, decides which fields may be offered.
    const TConditionBuilder builder(m_fields, m_filterMode, m_tableAliases, m_fieldMap);
    QStringList labels;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_visibleFieldsOnly && !m_fields.at(i).Visible)
            continue;
        if (builder.Offers(i))
            labels << TConditionBuilder::Label(m_fields.at(i));
    }
    // Blocks currentIndexChanged while the list is refilled, so the connected clear of editValue
    // does not fire.
    const QSignalBlocker quiet(cbxField);
    cbxField->SetItems(labels);
    // Index -1 leaves no field chosen, so Add warns until the clerk picks one.
    cbxField->SetItemIndex(-1);
    cbxField->setFocus();
}

void TFrmQuerySet::btnAddLogicClick()
{
    if (cbxField->ItemIndex() < 0) {
        // Focus moves only when Tell reports that the dialog is still open.
        if (Tell(QStringLiteral("请选择一个字段。"), mtWarning))
            cbxField->setFocus();
        return;
    }
    const QString value = editValue->text();
    if (value.isEmpty()) {
        if (Tell(QStringLiteral("请输入一个值。"), mtWarning))
            editValue->setFocus();
        return;
    }
    const QString field = cbxField->currentText();
    const QString op = cbxFactor->currentText();
    // Looks for the same field, operator and value among the expression rows only.
    for (int i = 0; i < lvwLogic->ItemCount(); ++i) {
        const TListItem *item = lvwLogic->Item(i);
        if (IsRelationRow(item) || item->Caption() != field || item->SubItem(0) != op || item->SubItem(1) != value)
            continue;
        // The same expression again as the last row: a second Enter confirms the dialog.
        if (i == lvwLogic->ItemCount() - 1 && !btnAddLogic->isHidden())
            btnOK->click();
        else
            FlatMessageDlg(QStringLiteral("该逻辑表达式已经存在。"), mtInformation, mbOK, 0, this);
        return;
    }
    if (lvwLogic->ItemCount() > 0) {
        // The relation chosen last time is offered first; a cancelled choice comes back empty and
        // adds nothing, neither a relation nor an expression.
        const QStringList relations = m_lastRelationIsOr ? QStringList{Either, Also} : QStringList{Also, Either};
        QString choice;
        FlatSelectQuery(QStringLiteral("选择框"), QStringLiteral("请选择一个逻辑关系："), relations, choice, 0, this);
        if (choice.isEmpty())
            return;
        m_lastRelationIsOr = choice == Either;
        // The relation row goes in before the new expression, which keeps the order expression,
        // relation, expression.
        AddRow(TConditionRow::Joint(choice));
    }
    // The first expression in an empty list needs no relation.
    AddRow(TConditionRow::Expression(field, op, value));
}

void TFrmQuerySet::AddExpressionClick()
{
    cbxField->setFocus();
}

void TFrmQuerySet::ModifyExpressionClick()
{
    TListItem *item = lvwLogic->Selected();
    if (!item || IsRelationRow(item)) {
        if (Tell(QStringLiteral("请选择一个逻辑表达式。"), mtInformation))
            lvwLogic->setFocus();
        return;
    }
    // m_modifying points into the list until EndModify; deleting that row ends the modification
    // first.
    m_modifying = item;
    btnModifyOK->show();
    btnModifyCancel->show();
    btnAddLogic->hide();
    // The field is set before the value because changing the field clears editValue; findText
    // gives -1 for a field no longer offered, which leaves no field chosen.
    cbxField->SetItemIndex(cbxField->findText(item->Caption()));
    cbxFactor->SetItemIndex(cbxFactor->findText(item->SubItem(0)));
    editValue->setText(item->SubItem(1));
    editValue->setFocus();
}

void TFrmQuerySet::btnModifyOKClick()
{
    if (m_modifying) {
        // Writes the edited expression back into the same row, leaving its relation column as it
        // was; with a null m_modifying the mode just ends.
        m_modifying->SetCaption(cbxField->currentText());
        m_modifying->SetSubItem(0, cbxFactor->currentText());
        m_modifying->SetSubItem(1, editValue->text());
    }
    EndModify();
}

void TFrmQuerySet::btnModifyCancelClick()
{
    EndModify();
}

void TFrmQuerySet::EndModify()
{
    // Puts Add back in place of the two Modify buttons.
    m_modifying = nullptr;
    btnModifyOK->hide();
    btnModifyCancel->hide();
    btnAddLogic->show();
}

void TFrmQuerySet::ModifyRelationClick(const QString &relation)
{
    TListItem *item = lvwLogic->Selected();
    // Does nothing unless the selection is a relation row.
    if (IsRelationRow(item))
        item->SetSubItem(2, relation);
}

void TFrmQuerySet::DeleteExpressionClick()
{
    TListItem *item = lvwLogic->Selected();
    if (!item) {
        if (Tell(QStringLiteral("请选择一个逻辑表达式。"), mtInformation))
            lvwLogic->setFocus();
        return;
    }
    const bool relation = IsRelationRow(item);
    const QString question = relation ? QStringLiteral("删除该逻辑关系，将同时删除与之关联的逻辑表达式。") + CrLf
                                            + QStringLiteral("您确认继续吗？")
                                      : QStringLiteral("您确认删除该逻辑表达式吗？");
    // The builder may go with its owner while the question is up.
    const QPointer<TFrmQuerySet> self(this);
    // The dialog may have gone while the question was up, so self is checked before the list is
    // touched.
    if (FlatMessageDlg(question, mtConfirmation, mbYes | mbNo, 0, this) == mrNo || !self)
        return;
    // The index is looked up after the question; an item no longer in the list gives -1, and then
    // nothing is deleted.
    const int index = lvwLogic->ItemCount() > 0 ? lvwLogic->indexOfTopLevelItem(item) : -1;
    if (index < 0)
        return;
    // With rows E0 R1 E2 R3 E4: deleting R3 removes 3 and 4, deleting E2 removes 2 and 1, and
    // deleting E0 removes 0 and 1, so the list still alternates.
    QList<int> doomed;
    if (relation)
        doomed = {index, index + 1};          // the relation and the expression after it
    else if (index > 0)
        doomed = {index, index - 1};          // the expression and the relation before it
    else
        doomed = {0, 1};                      // the top expression and the relation now at the top
    // Deleting the higher index first keeps the lower one pointing at the same row; {1,2} is
    // deleted as 2, then 1.
    std::sort(doomed.begin(), doomed.end(), std::greater<int>());
    for (const int row : std::as_const(doomed)) {
        // A partner past the end is skipped, for example index 1 when the only expression is
        // deleted.
        if (row >= lvwLogic->ItemCount())
            continue;
        // Ends the modification before the row it points to is deleted.
        if (lvwLogic->Item(row) == m_modifying)
            EndModify();
        lvwLogic->DeleteItem(row);
    }
    UpdateMenu();
}

void TFrmQuerySet::btnClearLogicClick()
{
    EndModify();
    lvwLogic->ClearItems();
    UpdateMenu();
}

Result<QString> TFrmQuerySet::BuildCondition()
{
    const TConditionBuilder builder(m_fields, m_filterMode, m_tableAliases, m_fieldMap);
    Result<QString> condition = builder.Build(Rows());
    // memSQL changes only on success, so after a failure ConditionText() still returns the last
    // good condition.
    if (condition)
        memSQL->SetLines({*condition});
    return condition;
}

void TFrmQuerySet::btnOKClick()
{
    const Result<QString> condition = BuildCondition();
    // On failure the dialog stays open and shows the builder's message.
    if (!condition) {
        FlatMessageDlg(condition.Error(), mtWarning, mbOK, 0, this);
        return;
    }
    SetModalResult(mrOk);
}

bool TFrmQuerySet::Tell(const QString &text, TMsgDlgType type)
{
    const QPointer<TFrmQuerySet> self(this);
    FlatMessageDlg(text, type, mbOK, 0, this);
    // The QPointer becomes null if the dialog was deleted during the message box; a false
    // isVisible covers a dialog that was closed in the meantime.
    return self && isVisible();
}

void TFrmQuerySet::btnHelpClick()
{
    FlatMessageDlg(m_helpText, mtInformation, mbOK, 0, this);
}

void TFrmQuerySet::TestCondition()
{
    const Result<QString> condition = BuildCondition();
    QString answer;
    // Shows the built condition, or the error text, in an input box so it can be inspected; the
    // answer is thrown away, and a successful build also updates memSQL.
    FlatInputBox(QStringLiteral("测试信息"), QStringLiteral("查询语句"), condition ? *condition : condition.Error(), answer, this);
}

void TFrmQuerySet::UpdateMenu()
{
    const TListItem *item = lvwLogic->Selected();
    // Modify expression needs a selected expression row and the relation submenu a selected
    // relation row; Add and Delete stay enabled.
    mnuModifyExpression->setEnabled(item && !IsRelationRow(item));
    mnuModifyRelation->menuAction()->setEnabled(IsRelationRow(item));
}

void TFrmQuerySet::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Alt+F2 runs TestCondition and Esc cancels like the Exit button; clearing key stops any
    // further handling.
    if (key == Qt::Key_F2 && shift.testFlag(Qt::AltModifier)) {
        key = 0;
        TestCondition();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    }
}

bool TFrmQuerySet::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing the Up arrow in the value box selects the whole value.
    if (watched == editValue && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up)
        editValue->selectAll();
    // The event is always passed on, so this filter never consumes it.
    return TDialogForm::eventFilter(watched, event);
}

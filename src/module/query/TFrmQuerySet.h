#pragma once

#include "TConditionRow.h"
#include "module/common/FlatDialog.h"
#include "platform/data/Result.h"
#include "platform/data/TFieldDef.h"
#include "platform/widgets/TForm.h"

#include <QList>
#include <QStringList>

#include <memory>

class QGroupBox;
class QMenu;
class QAction;
class TDataSet;
class TFlatButton;
class TFlatComboBox;
class TFlatEdit;
class TFlatMemo;
class TListItem;
class TListView;

// The condition builder: a modal dialog in which the clerk puts a condition together from rows
// of field, operator and value joined by "并且" or "或者", and which hands back the rows and the
// condition text (TConditionBuilder) — in query mode an SQL condition with table aliases, in
// filter mode a filter for the result dataset. It knows nothing of bills: the fields come from
// the dataset it is given, a field's table from its tag.
//
// The caller creates it with CreateQuery or CreateFilter, sets the dataset, runs ShowModal and,
// when the result is OK (1), reads Rows() and ConditionText(). Cancel (2) comes from 退  出,
// Esc and the close box. An owner, when given, takes the dialog along when it goes (a closing
// form ends its open dialogs first, so the caller gets Cancel).
class TFrmQuerySet : public TDialogForm {
    Q_OBJECT
public:
    static std::unique_ptr<TFrmQuerySet> CreateQuery(const QString &caption, const QString &tableAliases,
                                                     const QString &helpText, const TConditionRows *rows,
                                                     const QString &substitutions, QWidget *owner = nullptr);
    static std::unique_ptr<TFrmQuerySet> CreateFilter(const QString &caption, bool visibleFieldsOnly,
                                                      const TConditionRows *rows, QWidget *owner = nullptr);

    void SetDataSet(const TDataSet *dataSet);
    TConditionRows Rows() const;
    QString ConditionText() const;
    const QString &HelpText() const { return m_helpText; }
    bool FilterMode() const { return m_filterMode; }
    // Writes the condition of the rows into memSQL; fails for a row whose field the dataset lacks.
    Result<QString> BuildCondition();

protected:
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFrmQuerySet(bool filterMode, QWidget *owner);
    void FormShow();
    void SetRows(const TConditionRows *rows);
    void btnAddLogicClick();
    void btnModifyOKClick();
    void btnModifyCancelClick();
    void btnClearLogicClick();
    void btnOKClick();
    void btnHelpClick();
    // A message in the builder's own dialog; false when the builder went or closed meanwhile.
    bool Tell(const QString &text, TMsgDlgType type);
    void AddExpressionClick();
    void ModifyExpressionClick();
    void ModifyRelationClick(const QString &relation);
    void DeleteExpressionClick();
    void TestCondition();
    void UpdateMenu();
    void EndModify();
    bool IsRelationRow(const TListItem *item) const;
    void AddRow(const TConditionRow &row);

    QGroupBox *gbxGoodsInfo;
    TFlatComboBox *cbxField;
    TFlatComboBox *cbxFactor;
    TFlatEdit *editValue;
    TFlatButton *btnAddLogic;
    TFlatButton *btnModifyOK;
    TFlatButton *btnModifyCancel;
    TFlatButton *btnClearLogic;
    TFlatButton *btnOK;
    TFlatButton *btnHelp;
    TFlatButton *btnExit;
    TFlatMemo *memSQL;
    TListView *lvwLogic;
    QMenu *pmnuSetField;
    QAction *mnuAddExpression;
    QAction *mnuModifyExpression;
    QMenu *mnuModifyRelation;
    QAction *mnuDeleteExpression;

    QList<TFieldDef> m_fields;
    QString m_tableAliases;
    QStringList m_fieldMap;
    QString m_helpText;
    bool m_visibleFieldsOnly = true;
    bool m_filterMode = false;
    bool m_lastRelationIsOr = false;
    TListItem *m_modifying = nullptr;
};

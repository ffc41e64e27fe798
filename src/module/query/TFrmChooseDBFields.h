#pragma once

#include "platform/widgets/TForm.h"

class TAdvDBGridEh;
class TFlatButton;
class TListView;

// The column chooser "选择项目": one check box per column of a result grid whose tag is 0
// (tag 1 marks columns that are always hidden, and they are not offered), checked when the
// column is shown. 全  选 and 全不选 check and clear every box; 确  定 refuses to leave fewer
// columns than the grid keeps frozen ("所选列数必须大于固定列数!"), else shows and hides the
// columns as checked and closes with Yes (6); 取  消, Esc and the close box leave every column
// as it was (Cancel).
class TFrmChooseDBFields : public TDialogForm {
    Q_OBJECT
public:
    explicit TFrmChooseDBFields(QWidget *owner = nullptr);

    void SetGrid(TAdvDBGridEh *grid) { m_grid = grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnAllClick();
    void btnnoClick();
    void btnokClick();

    TListView *ltvChoose;
    TFlatButton *btnAll;
    TFlatButton *btnno;
    TFlatButton *btnok;
    TFlatButton *btncancel;
    TAdvDBGridEh *m_grid = nullptr;
};

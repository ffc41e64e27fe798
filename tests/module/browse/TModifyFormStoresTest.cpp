// The modification form over each store the shop may live in (an SQLite file, a PostgreSQL
// server): a clerk walks today's bills, looks one up by number, pulls an order into it and saves
// it. Every statement the form sends must run on the store as sent (the fixture checks that no
// statement failed) and the host must store the modified bill.
#include "ModifyFormFixture.h"

#include "workers/TPgScratchSchema.h"

#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/win/MessageBox.h"

#include <QDialog>

namespace {

TTestHost::TOptions On(TSqlDialect store)
{
    // Without a PostgreSQL server the test skips; its host meanwhile lives on SQLite.
    return {.Store = TTestHost::CanRun(store) ? store : TSqlDialect::Sqlite};
}

class TModifyFormStores : public ModifyFormFixture, public testing::WithParamInterface<TSqlDialect> {
protected:
    TModifyFormStores() : ModifyFormFixture(On(GetParam())) {}
    void SetUp() override
    {
        if (!TTestHost::CanRun(GetParam()))
            GTEST_SKIP() << TPgScratchSchema::NoServer;
        StoreBill(QStringLiteral("0000000003"), QStringLiteral("20050314"), QStringLiteral("0"), {{"0001", 80}},
                  {{"01", 80}});
        StoreBill(QStringLiteral("0000000005"), ModifyToday, QStringLiteral("0"), {{"0001", 100}}, {{"01", 100}});
        StoreBill(QStringLiteral("0000000006"), ModifyToday, QStringLiteral("0"), {{"0003", 60}}, {{"02", 60, "ZP6"}});
        StoreBill(QStringLiteral("0000000007"), ModifyToday, QStringLiteral("1"), {{"0001", 70}}, {{"01", 70}});
    }
};

} // namespace

TEST_P(TModifyFormStores, WalksLooksUpPullsAnOrderAndSaves)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    Click(QStringLiteral("btnprev"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));
    Click(QStringLiteral("btnprev"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 已是首张单据!")});
    Click(QStringLiteral("btnnext"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    Click(QStringLiteral("btnFirst"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000005"));

    for (const char *refused : {"3", "7", "12"}) {
        AnswerBillNumber(QString::fromLatin1(refused));
        Click(QStringLiteral("btnbillno"));
        EXPECT_EQ(m_ui.TakeBoxTexts().size(), 1) << refused;
    }
    AnswerBillNumber(QStringLiteral("6"));
    Click(QStringLiteral("btnbillno"));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006"));
    EXPECT_EQ(RowText(Payments(), 1), QStringLiteral("转账支票|60.00|ZP6|张伟|20050315093000"));

    // The customer's first open order (February and March are searched).
    QString ordered;
    m_ui.OnModal([&ordered](QDialog &picker) {
        auto *acg = Named<TAdvColumnGrid>(&picker, QStringLiteral("acg"));
        ordered = acg->Cells(1, 1);
        Clerk::Key(acg, Qt::Key_Space);
        Clerk::Click(Named<TFlatButton>(&picker, QStringLiteral("btnOk")));
    });
    Click(QStringLiteral("ToolButton4"));
    ASSERT_EQ(ordered, QStringLiteral("2005020001"));
    EnterPayment(3, QStringLiteral("01"), QStringLiteral("40"));
    m_ui.AnswerBox(Win::IDYES); // the totals differ
    m_ui.AnswerBox(Win::IDNO);  // no print
    Click(QStringLiteral("btnSave"));
    EXPECT_EQ(m_ui.TakeBoxTexts(),
              (QStringList{QStringLiteral("询问: 应收与收款不等，继续吗"), QStringLiteral("提问: 是否打印该单据？")}));

    EXPECT_EQ(StoredItems(QStringLiteral("0000000006"), QStringLiteral("f_dnxh,f_sfxmbm,f_ddh")),
              (QStringList{QStringLiteral("0|0003|"), QStringLiteral("1|0001|2005020001")}));
    EXPECT_EQ(StoredPayments(QStringLiteral("0000000006"), QStringLiteral("f_dnxh,f_zffsbm,f_zfje,f_zph")),
              (QStringList{QStringLiteral("0|02|60|ZP6"), QStringLiteral("1|01|0|"), QStringLiteral("2|01|40|")}));
    EXPECT_EQ(Form()->CurrentBill(), QStringLiteral("0000000006")) << "the last modifiable bill again";
}

INSTANTIATE_TEST_SUITE_P(Stores, TModifyFormStores, TTestHost::BothStores(), TTestHost::StoreName);

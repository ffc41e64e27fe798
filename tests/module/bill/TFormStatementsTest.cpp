// The statements the entry form sends, recorded by a host in front of the real one while a clerk
// works the form, under each database type the host may report and on each store (SQLite and
// PostgreSQL): every statement must run on the shop's database as sent, and find what the
// database holds. A change in the form's SQL (or in
// the lookups or the order pull it uses) that the host cannot run, or that finds other rows,
// fails here.
#include "EntryFormFixture.h"

#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "workers/TPgScratchSchema.h"
#include "support/TRecordingHost.h"

#include <QDialog>

#include <tuple>

namespace {

// The database type the host reports, and the store the shop lives in.
using TSetting = std::tuple<const char *, TSqlDialect>;

TTestHost::TOptions HostFor(const TSetting &setting)
{
    // Without a PostgreSQL server the test skips; its host meanwhile lives on SQLite.
    const TSqlDialect store = std::get<1>(setting);
    return {.DbType = QString::fromLatin1(std::get<0>(setting)),
            .Store = TTestHost::CanRun(store) ? store : TSqlDialect::Sqlite};
}

class TFormStatementsTest : public EntryFormFixture, public testing::WithParamInterface<TSetting> {
protected:
    TFormStatementsTest() : EntryFormFixture(HostFor(GetParam()))
    {
        m_recorder = new TRecordingHost(m_host.Host());
        m_formHost = TRudoDispPtr(m_recorder);
    }
    void SetUp() override
    {
        if (!TTestHost::CanRun(std::get<1>(GetParam())))
            GTEST_SKIP() << TPgScratchSchema::NoServer;
    }
    QString DbType() const { return QString::fromLatin1(std::get<0>(GetParam())); }
    ~TFormStatementsTest() override
    {
        EXPECT_EQ(m_recorder->Failures(), QStringList{}) << "statements the host could not run";
    }

    TListView *List() const { return Named<TListView>(Form(), QStringLiteral("lvLookup")); }
    // The codes (first column) the open lookup list shows, top to bottom.
    QStringList ListedCodes() const
    {
        QStringList codes;
        const TListView *list = List();
        EXPECT_TRUE(list && list->isVisible()) << "no lookup list open";
        for (int i = 0; list && list->isVisible() && i < list->ItemCount(); ++i)
            codes << list->Item(i)->Caption();
        return codes;
    }
    // The clerk types text into a header box and presses Enter.
    void LookUpIn(const QString &edit, const QString &text)
    {
        Edit(edit)->clear();
        TypeInto(Edit(edit), text);
        Press(Qt::Key_Return);
    }
    QStringList Partners(const QString &where) const
    {
        return m_host.Select(QStringLiteral("select f_csbm from tbcsda where f_cslx in ('0','1','2') and ") + where +
                             QStringLiteral(" order by f_csbm"));
    }
    // A statement of this session that ends as the database type's row cap is written.
    bool SentCapped() const
    {
        const QString type = DbType();
        for (const QString &sql : m_recorder->Statements()) {
            if ((type == u"DB2" && sql.endsWith(QStringLiteral(" fetch first 1000 row only"))) ||
                (type == u"ORACLE" && sql.endsWith(QStringLiteral(" ) where rownum<=1000"))) ||
                (type == u"SQLSERVER" && sql.startsWith(QStringLiteral("Select top 1000 "))))
                return true;
        }
        return false;
    }

    TRecordingHost *m_recorder = nullptr;
};

} // namespace

TEST_P(TFormStatementsTest, CustomerLookupsByNameMnemonicAndCodeLevels)
{
    ASSERT_NE(Open(), nullptr);

    LookUpIn(QStringLiteral("edtkhmc"), QStringLiteral("华联"));
    EXPECT_EQ(ListedCodes(), Partners(QStringLiteral("f_csmc like '%华联%'")));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(SentCapped()) << "the name search is capped as " << DbType().toStdString() << " writes it";

    LookUpIn(QStringLiteral("edtkhzjf"), QStringLiteral("BJHL"));
    EXPECT_EQ(ListedCodes(), Partners(QStringLiteral("f_zjf like '%BJHL%'")));
    Press(Qt::Key_Escape);

    // A code prefix lists the shallowest level it matches; a row that is no leaf lists the level
    // below it.
    LookUpIn(QStringLiteral("edtkhbm"), QStringLiteral("21"));
    EXPECT_EQ(ListedCodes(), Partners(QStringLiteral("f_jb=(select min(f_jb) from tbcsda where f_csbm like '21%') and f_csbm like '21%'")));
    Press(Qt::Key_Return);
    EXPECT_EQ(ListedCodes(), Partners(QStringLiteral("f_jb=2 and f_csbm like '21%'")));
    Press(Qt::Key_Return);
    EXPECT_EQ(ListedCodes(), Partners(QStringLiteral("f_jb=3 and f_csbm like '2101%'")));
    Press(Qt::Key_Escape);

    LookUpIn(QStringLiteral("edtkhbm"), QStringLiteral("2101002"));
    EXPECT_FALSE(List()->isVisible()) << "one customer is taken at once";
    EXPECT_EQ(Edit(QStringLiteral("edtkhmc"))->text(),
              m_host.Select(QStringLiteral("select f_csmc from tbcsda where f_csbm='2101002'")).value(0));
}

TEST_P(TFormStatementsTest, ItemAndPaymentMethodLookupsInTheGrids)
{
    ASSERT_NE(Open(), nullptr);
    ChooseCustomer(QStringLiteral("2101001"));
    IntoItemGrid();

    Clerk::Type(nullptr, QStringLiteral("000"));
    Press(Qt::Key_Return);
    EXPECT_EQ(ListedCodes(), m_host.Select(QStringLiteral("select f_sfxmbm from tbsfxmda where f_sfxmbm like '000%' order by f_sfxmbm")));
    Press(Qt::Key_Escape);

    ClickCell(Items(), 1, 2);
    Clerk::Type(nullptr, QStringLiteral("预收"));
    Press(Qt::Key_Return);
    EXPECT_EQ(ListedCodes(), m_host.Select(QStringLiteral("select f_sfxmbm from tbsfxmda where f_sfxmmc like '预收%' order by f_sfxmbm")));
    Press(Qt::Key_Escape);

    ClickCell(Payments(), 0, 1);
    Clerk::Type(nullptr, QStringLiteral("0"));
    Press(Qt::Key_Return);
    EXPECT_EQ(ListedCodes(), m_host.Select(QStringLiteral("select f_zffsbm from tbzffs where f_zffsbm like '0%' order by f_zffsbm")));
    Press(Qt::Key_Escape);
}

// The order pull offers the customer's open sales orders at the department that no bill of the
// month carries, unless that bill is void: the demo's customer 2101002 has two orders, each
// taken by a bill of today, one of them void.
TEST_P(TFormStatementsTest, OrderPullOffersTheOpenOrdersNoStandingBillCarries)
{
    const QStringList expected = m_host.Select(QStringLiteral(
        "select zb.f_djh from tbspddzb zb where zb.f_ddlx='5' and zb.f_ddzt='1' and zb.f_rhbm='2101002' and zb.f_chbm='01'"
        " and exists (select 1 from tbspddcb cb where cb.f_djh=zb.f_djh and cb.f_ddlx=zb.f_ddlx and cb.f_dhbm=zb.f_dhbm)"
        " and zb.f_djh not in (select x.f_ddh from tb200503_Ysfxmmx x join tb200503_Yskmxzb h on h.f_djh=x.f_djh"
        " and h.f_bmbm=x.f_bmbm where x.f_csbm='2101002' and h.f_trbz<>'2') order by zb.f_djh"));
    ASSERT_FALSE(expected.isEmpty()) << "the demo shop has an order of a void bill to offer again";
    ASSERT_NE(Open(), nullptr);
    ChooseCustomer(QStringLiteral("2101002"));

    QStringList offered;
    m_ui.OnModal([&offered](QDialog &picker) {
        auto *acg = Named<TAdvColumnGrid>(&picker, QStringLiteral("acg"));
        for (int row = 1; row < acg->RowCount() - 1; ++row)
            offered << acg->Cells(1, row);
        Clerk::Click(Named(&picker, QStringLiteral("btnCancel")));
    });
    Clerk::Click(Named(Form(), QStringLiteral("btnGd")));
    Clerk::ShowActive(&m_window);

    offered.sort();
    EXPECT_EQ(offered, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryDatabaseTypeOnEachStore, TFormStatementsTest,
                         testing::Combine(testing::Values("SQLSERVER", "DB2", "ORACLE"), TTestHost::BothStores()),
                         [](const testing::TestParamInfo<TSetting> &info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == TSqlDialect::Postgres ? "OnPostgreSQL" : "OnSQLite");
                         });

/*
 * Checks the template store: hex text read back from storage must be well formed, and a template
 * imported into either store comes back byte for byte when exported by name.
 */
#include "mis/store/TemplateStore.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

// Only the text before '#' is read as hex pairs, in either letter case, and what follows it is
// ignored; each broken text lacks the '#', holds a non-hex character, an odd count of digits or a
// blank, and must fail.
TEST(TemplateStore, StoredHexTextIsReadBackStrictly)
{
    auto bytes = TemplateFromHex(QStringLiteral("001fAB#trailing"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray("\x00\x1f\xab", 3));
    for (const char *broken : {"001F", "0G#", "001#", " 1#"})
        EXPECT_FALSE(TemplateFromHex(QString::fromLatin1(broken))) << broken;
}

namespace {

class TemplateStoreOnStores : public TBothStoresTest {};

} // namespace

TEST_P(TemplateStoreOnStores, ImportThenExportGivesTheBytesBackAndImportReplacesByTitleAndName)
{
    TTestHost host(On({.Demo = false}));
    const QByteArray report = QStringLiteral("HalvernReport 1\n预收款单\n").toUtf8();
    // Importing the same title and name twice keeps one row holding the later bytes, which the
    // count and the export below confirm.
    ASSERT_TRUE(ImportTemplate(host.Database(), QStringLiteral("预收款单"), QStringLiteral("标准格式"), "old"));
    ASSERT_TRUE(ImportTemplate(host.Database(), QStringLiteral("预收款单"), QStringLiteral("标准格式"), report));
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbbbmb")), QStringList{QStringLiteral("1")});
    auto exported = ExportTemplate(host.Database(), QStringLiteral("标准格式"));
    ASSERT_TRUE(exported) << exported.Error().toStdString();
    EXPECT_EQ(*exported, report);

    EXPECT_FALSE(ExportTemplate(host.Database(), QStringLiteral("没有的模板")));
    // An empty title is refused.
    EXPECT_FALSE(ImportTemplate(host.Database(), QString(), QStringLiteral("x"), "y"));
    // Overwriting the stored text with non-hex characters makes the export fail, so stored text is
    // checked when it is read back.
    host.Execute(QStringLiteral("update tbbbmb set f_reportinfo='41ZZ#'"));
    EXPECT_FALSE(ExportTemplate(host.Database(), QStringLiteral("标准格式")));
}

INSTANTIATE_TEST_SUITE_P(Stores, TemplateStoreOnStores, TTestHost::BothStores(), TTestHost::StoreName);

/*
 * Tests the module's form entry points and the base form they share, against a host made of plain
 * widgets: an application window, a host control whose message handler records every message it
 * gets, a 640x420 panel the forms are embedded in, and a fake service object. A test opens a form
 * either through an entry point, which also stores the host context in module variables, or
 * through TFrmProbe, which is embedded directly. Message boxes the forms raise are collected by
 * the UI recorder and compared as text. The fixture's destructor deletes the panel, flushes
 * deferred deletes and releases the host context before dropping its own service reference.
 */
#include "TFakeRudoDisp.h"
#include "module/bill/TFrmPregatheringInput.h"
#include "module/browse/TFrmprepgatheringModify.h"
#include "module/browse/TFrmprepgatheringSearch.h"
#include "module/entry/HostContext.h"
#include "module/entry/ModuleForms.h"
#include "module/entry/TFrmBase.h"
#include "module/entry/ZorvaExports.h"
#include "module/query/TFrmprepgatheringBillSearch.h"
#include "platform/data/EPlatformError.h"
#include "platform/data/TGbkCodec.h"
#include "platform/win/SharedMemory.h"
#include "platform/win/ZorvaHostContract.h"
#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The operator code as the host passes it: a length byte, then the bytes in code page 936.
QByteArray ShortString(const QString &text)
{
    // The length prefix is a single char, so the prefix matches the text only while the encoded
    // text stays under 256 bytes; for example "0001" becomes the five bytes 4,'0','0','0','1'.
    const QByteArray bytes = TGbkCodec::Encode(text);
    return char(bytes.size()) + bytes;
}

// A form as the later forms are built: its own creation and close step on top of the base.
class TFrmProbe : public TFrmBase {
public:
    TFrmProbe(QWidget *owner, bool failCreation, QStringList &log) : TFrmBase(owner), m_log(log)
    {
        // CloseAtShow stands for a failed creation: the base closes such a form once it is shown,
        // as AFormWhoseCreationFailedClosesItselfWhenShown checks.
        CloseAtShow = failCreation;
    }
    // These two flags make the overrides below throw EPlatformError, so the tests can watch how
    // the base handles a failing show step or close step.
    bool RaiseOnClose = false;
    bool RaiseOnShow = false;
    // Counts the calls to FormShow, so tests can check how often the base runs the first-show
    // step.
    int Shows = 0;

protected:
    void FormShow() override
    {
        ++Shows;
        if (RaiseOnShow)
            throw EPlatformError(QStringLiteral("设置读取失败"));
    }
    void FormClose(TCloseAction &) override
    {
        // The entry is logged before the optional throw, so the ordering test sees FormClose ahead
        // of the host's message.
        m_log << QStringLiteral("FormClose");
        if (RaiseOnClose)
            throw EPlatformError(QStringLiteral("设置保存失败"));
    }
    void PanelMainResize() override
    {
        // Logs width then height, so a ZM_RESIZE with wParam 300 and lParam 500 logs "500x300".
        m_log << QStringLiteral("PanelMainResize %1x%2").arg(PanelMain->width()).arg(PanelMain->height());
    }

private:
    // Points into the fixture's log; forms are freed through the panel in the fixture's destructor
    // before the log itself goes away.
    QStringList &m_log;
};

// What a form that reads its context tells the clerk when the host answers none of its calls.
const QStringList HostAnswersNothing{QStringLiteral("警告: 获取数据库类型失败!"), QStringLiteral("错误: 取得当前年月时出错！")};

void FreeClosedForms()
{
    // Closed forms are freed by deferred deletion, so the DeferredDelete events are sent first;
    // processEvents then runs whatever is still queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The host's side: an application window, the control told about closing forms and the panel
// the forms are embedded in.
class TFrmBaseTest : public testing::Test {
protected:
    TFrmBaseTest()
    {
        m_hostControl.setObjectName(QStringLiteral("HostControl"));
        m_panel = new QWidget(&m_application);
        // The tests expect PanelMain at 640x420, the size of this panel.
        m_panel->setGeometry(0, 0, 640, 420);
        Clerk::ShowActive(&m_application);
        // Each message is recorded as "message-in-hex wParam lParam", so a message with both
        // parameters zero reads "404 0 0".
        Win::SetMessageHandler(&m_hostControl, [this](unsigned message, qintptr wParam, qintptr lParam) -> qintptr {
            m_hostMessages << QStringLiteral("%1 %2 %3").arg(message, 0, 16).arg(wParam).arg(lParam);
            return 0;
        });
        m_service = new TFakeRudoDisp(m_serviceAlive);
        // The fixture holds its own reference so the fake outlives ReleaseHostContext; the
        // destructor releases it last.
        m_service->AddRef();
    }
    ~TFrmBaseTest() override
    {
        // Deleting the panel frees every form still embedded in it; the deferred deletes are
        // flushed before the host context is released.
        delete m_panel;
        FreeClosedForms();
        ReleaseHostContext();
        m_service->Release();
    }

    void Open(TZorvaFormEntry entry, const QString &operatorCode = QStringLiteral("0001"))
    {
        const QByteArray shortString = ShortString(operatorCode);
        // shortString lives only until the entry point returns; the operator code survives because
        // the entry point stores it as a QString in HostOperatorCode.
        entry(Win::HandleOf(&m_application), &m_hostControl, reinterpret_cast<const unsigned char *>(shortString.data()),
              m_panel, m_service);
    }
    // A bare base form, embedded as an entry point embeds its form.
    TFrmProbe *Embedded(bool failCreation = false)
    {
        // Sets the module's HostControl as an entry point would, so closing the probe reaches
        // m_hostControl's handler.
        HostControl = &m_hostControl;
        auto *form = new TFrmProbe(m_panel, failCreation, m_log);
        form->EmbedInto(m_panel);
        return form;
    }
    // Direct children only, so widgets nested inside a form are not counted as forms.
    QList<TFrmBase *> Forms() const { return m_panel->findChildren<TFrmBase *>(Qt::FindDirectChildrenOnly); }

    TUiRecorder m_ui;
    QWidget m_application;
    QWidget m_hostControl;
    QWidget *m_panel = nullptr;
    bool m_serviceAlive = false;
    TFakeRudoDisp *m_service = nullptr;
    QStringList m_hostMessages;
    QStringList m_log;
};

} // namespace

TEST_F(TFrmBaseTest, EveryEntryPointEmbedsItsFormInTheHostPanel)
{
    struct Case {
        TZorvaFormEntry Entry;
        const char *Name;
        const char *Caption;
        bool ReadsContext; // from the host, which answers nothing here
    } cases[] = {
        {GetZorvaFormBillModify, "FrmprepgatheringModify", "预收款单修改", true},
        {GetZorvaFormDel, "FrmprepgatheringSearchdel", "预收款单查询", true},
        {GetZorvaFormSearch, "FrmprepgatheringSearch", "预收款单查询", true},
        {GetZorvaFormBillSearch, "FrmprepgatheringBillSearch", "收款单明细查询", true},
        {GetZorvaFormInput, "FrmPregatheringInput", "收款单录入", true},
    };
    // Collects the two boxes each context-reading form raises, in the order the forms are opened.
    QStringList told;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.ReadsContext)
            told += HostAnswersNothing;
        Open(c.Entry);
        // Each pass deletes its form at the end, so the panel holds only the form just opened.
        ASSERT_EQ(Forms().size(), 1);
        TFrmBase *form = Forms().front();
        EXPECT_EQ(form->objectName(), QString::fromUtf8(c.Name));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isWindow());
        // The embedded form fills the whole panel rather than keeping its own size.
        EXPECT_EQ(form->geometry(), m_panel->rect());
        EXPECT_EQ(form->font().family(), QStringLiteral("宋体"));
        EXPECT_EQ(form->font().pointSize(), 9);
        EXPECT_EQ(Named<QFrame>(form, QStringLiteral("PanelMain"))->size(), QSize(640, 420));
        // Freeing the form with delete instead of close is why the host gets no message, as the
        // check after the loop expects.
        delete form;
    }
    EXPECT_TRUE(m_hostMessages.isEmpty()) << "a form freed by the host's panel does not close";
    EXPECT_EQ(m_ui.TakeBoxTexts(), told) << "the forms read their context from a host that answers nothing";
}

TEST_F(TFrmBaseTest, AnEntryPointStoresTheHostContext)
{
    Open(GetZorvaFormInput, QStringLiteral("张三01"));

    // One call to an entry point fills all four host variables and makes the host's window the
    // module's application handle.
    EXPECT_EQ(AppHandle, Win::HandleOf(&m_application));
    EXPECT_EQ(HostControl.data(), &m_hostControl);
    EXPECT_EQ(HostOperatorCode, QStringLiteral("张三01"));
    EXPECT_EQ(HostService.Get(), m_service);
    EXPECT_EQ(ModuleApplicationHandle(), Win::HandleOf(&m_application)) << "the form adopted the host's window";
    EXPECT_EQ(FrmPregatheringInput.data(), Forms().value(0));

    EXPECT_EQ(m_ui.TakeBoxTexts(), HostAnswersNothing);

    // The count is read after the entry point has stored its reference, so exactly one release is
    // expected to follow.
    const int held = m_service->References();
    ReleaseHostContext();
    EXPECT_EQ(m_service->References(), held - 1) << "unloading releases the module's one reference";
    EXPECT_TRUE(HostOperatorCode.isEmpty());
}

TEST_F(TFrmBaseTest, TheOperatorCodeIsReadUpToItsLengthByte)
{
    // Bytes after the length prefix are ignored: the length byte 6 covers the three characters in
    // code page 936 and "garbage" is never read.
    const QByteArray code = ShortString(QStringLiteral("收款员")) + "garbage";
    GetZorvaFormSearch(0, &m_hostControl, reinterpret_cast<const unsigned char *>(code.data()), m_panel, m_service);
    EXPECT_EQ(HostOperatorCode, QStringLiteral("收款员"));

    // A null operator code still creates a form but clears HostOperatorCode; neither form is
    // deleted, so two remain in the panel.
    GetZorvaFormSearch(0, &m_hostControl, nullptr, m_panel, m_service);
    EXPECT_EQ(HostOperatorCode, QString());
    EXPECT_EQ(Forms().size(), 2);
    EXPECT_EQ(m_ui.TakeBoxTexts(), HostAnswersNothing + HostAnswersNothing);
}

TEST_F(TFrmBaseTest, TheHostsResizeMessageSizesPanelMain)
{
    TFrmBase *form = Embedded();

    // The message carries height in wParam and width in lParam, so 300 and 500 give a 500-wide,
    // 300-high PanelMain.
    Win::SendMessage(Win::HandleOf(form), ZM_RESIZE, 300, 500);

    EXPECT_EQ(form->PanelMain->height(), 300);
    EXPECT_EQ(form->PanelMain->width(), 500);
}

TEST_F(TFrmBaseTest, TheFormFollowsItsPanel)
{
    TFrmBase *form = Embedded();
    m_panel->resize(800, 500);
    EXPECT_EQ(form->geometry(), QRect(0, 0, 800, 500));
}

TEST_F(TFrmBaseTest, ClosingTellsTheHostExactlyOnceAndFreesTheForm)
{
    // A QPointer is used because the closed form is deleted later and the pointer must read null
    // afterwards.
    QPointer<TFrmBase> form = Embedded();

    form->close();
    // The second close must not reach the host again: only one message is recorded.
    form->close();
    EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404 0 0")});

    FreeClosedForms();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(m_hostMessages.size(), 1);
}

TEST_F(TFrmBaseTest, TheModuleVariableForgetsAFreedForm)
{
    Open(GetZorvaFormBillSearch);
    ASSERT_FALSE(FrmprepgatheringBillSearch.isNull());
    // The module variable is a guarded pointer, so deleting the form through it leaves it null.
    delete FrmprepgatheringBillSearch.data();
    EXPECT_TRUE(FrmprepgatheringBillSearch.isNull());
    EXPECT_EQ(m_ui.TakeBoxTexts(), HostAnswersNothing);
}

TEST_F(TFrmBaseTest, ABrowserAndADeleteModeBrowserShareOnePanel)
{
    // Over this host the browsers cannot read their context and close when shown; each is
    // looked at as it was created.
    Open(GetZorvaFormSearch);
    // Held as a QPointer because the browser may close itself when shown; the checks use it as it
    // was created.
    const QPointer<TFrmprepgatheringSearch> browser =
        m_panel->findChild<TFrmprepgatheringSearch *>(QStringLiteral("FrmprepgatheringSearch"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Mode(), QString());
    EXPECT_EQ(FrmprepgatheringSearch.data(), browser.data());

    Open(GetZorvaFormDel);
    auto *voider = m_panel->findChild<TFrmprepgatheringSearch *>(QStringLiteral("FrmprepgatheringSearchdel"));
    ASSERT_NE(voider, nullptr);
    EXPECT_NE(voider, browser.data());
    EXPECT_EQ(voider->Mode(), QStringLiteral("del"));
    // Both entry points create a TFrmprepgatheringSearch, but only the plain browser is stored in
    // the module variable; the delete-mode one is told apart by its "del" mode and object name.
    EXPECT_NE(FrmprepgatheringSearch.data(), voider) << "the delete-mode browser is not kept";
    EXPECT_EQ(m_ui.TakeBoxTexts(), HostAnswersNothing + HostAnswersNothing);
}

TEST_F(TFrmBaseTest, WithoutAPanelNoFormIsCreated)
{
    // With a null panel the entry point creates no form and therefore raises no context boxes.
    GetZorvaFormInput(0, &m_hostControl, nullptr, nullptr, m_service);
    EXPECT_TRUE(FrmPregatheringInput.isNull());
    EXPECT_TRUE(m_ui.Boxes().isEmpty());
}


TEST_F(TFrmBaseTest, DerivedFormsSeePanelMainResizeAndCloseBeforeTheHostIsTold)
{
    // This handler writes into the same log as the probe, so the order of the probe's steps and
    // the host's message can be compared.
    Win::SetMessageHandler(&m_hostControl, [this](unsigned message, qintptr, qintptr) -> qintptr {
        m_log << QStringLiteral("host %1").arg(message, 0, 16);
        return 0;
    });
    TFrmBase *form = Embedded();
    Win::SendMessage(Win::HandleOf(form), ZM_RESIZE, 300, 500);
    form->close();

    // The first resize entry comes from embedding at the panel's 640x420, the second from
    // ZM_RESIZE; FormClose precedes the host's message.
    EXPECT_EQ(m_log, QStringList({QStringLiteral("PanelMainResize 640x420"), QStringLiteral("PanelMainResize 500x300"),
                                QStringLiteral("FormClose"), QStringLiteral("host 404")}));
}

TEST_F(TFrmBaseTest, AFormWhoseCreationFailedClosesItselfWhenShown)
{
    QPointer<TFrmBase> form = Embedded(true);
    // The close is queued behind the show, so no message has reached the host yet.
    EXPECT_TRUE(m_hostMessages.isEmpty()) << "the show itself completes";

    QApplication::processEvents();
    FreeClosedForms();
    EXPECT_EQ(m_hostMessages, QStringList{QStringLiteral("404 0 0")});
    EXPECT_TRUE(form.isNull());
}

TEST_F(TFrmBaseTest, FormShowRunsOnTheFirstShowOnlyAndNeverAfterAFailedCreation)
{
    TFrmProbe *form = Embedded();
    // Hiding and showing again must not rerun FormShow; only the first show counts.
    form->hide();
    form->show();
    EXPECT_EQ(form->Shows, 1);

    TFrmProbe *failed = Embedded(true);
    // A form marked as failed never runs FormShow.
    EXPECT_EQ(failed->Shows, 0);
}

TEST_F(TFrmBaseTest, AFirstShowThatRaisesShowsOneErrorBoxAndTheFormStaysUp)
{
    // With no owner the probe is a top-level window; it lives on the stack, so it is destroyed
    // before the fixture.
    TFrmProbe form(nullptr, false, m_log);
    form.RaiseOnShow = true;

    form.show();
    form.hide();
    form.show();

    // The base turns the exception's text into a single box prefixed with "错误: ", and the repeated
    // show raises nothing more.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 设置读取失败")});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TFrmBaseTest, ACloseStepThatRaisesShowsOneErrorBoxAndKeepsTheFormOpen)
{
    TFrmProbe *form = Embedded();
    form->RaiseOnClose = true;

    // A throwing close step cancels the close: the form stays visible and the host hears nothing.
    form->close();

    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: 设置保存失败")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(m_hostMessages.isEmpty());
}

// The host's shared-memory block has one name on the machine: tests that need it present or
// absent hold the CTest resource lock of that name.
TEST_F(TFrmBaseTest, WithoutTheSharedMemoryBlockMapTextStaysEmpty)
{
    // The block must be absent before embedding; creating a form does not create it.
    ASSERT_EQ(TSharedMemory::Open(QString::fromLatin1(ZorvaSharedMemoryName)), nullptr);
    Embedded();
    EXPECT_EQ(Forms().size(), 1);
    EXPECT_EQ(MapText, QString());
}

TEST_F(TFrmBaseTest, MapTextHoldsUpToThreeCharactersOfTheBlock)
{
    struct Case {
        QByteArray Block;
        const char *Expected;
    } cases[] = {{QByteArray("ABCD", 5), "ABC"}, {QByteArray("AB\0D", 4), "AB"}, {QByteArray("\0ABC", 4), ""}};
    for (const Case &c : cases) {
        // Each pass creates a fresh block; the previous one goes out of scope at the end of the
        // pass.
        auto block = TSharedMemory::Create(QString::fromLatin1(ZorvaSharedMemoryName), 64);
        ASSERT_NE(block, nullptr);
        std::memcpy(block->Data(), c.Block.constData(), size_t(c.Block.size()));
        // MapText is set to a different value first, so each case proves that embedding overwrote
        // it.
        MapText = QStringLiteral("old");
        Embedded();
        EXPECT_EQ(MapText, QString::fromLatin1(c.Expected)) << c.Block.toStdString();
    }
}

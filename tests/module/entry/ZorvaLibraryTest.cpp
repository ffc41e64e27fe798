/*
 * Loads the built library with dlopen as a host would, checks that every name in ZorvaEntryNames
 * resolves, then calls GetZorvaFormInput with plain widgets as the host and a fake service. The
 * form must be embedded in the panel, must size PanelMain from a ZM_RESIZE message, must tell the
 * host once when closed and must be freed by deferred deletion. After dlclose the fake's flag
 * shows that the freed form and the unloaded library hold no reference to the service.
 */
#include "TFakeRudoDisp.h"
#include "platform/win/ZorvaHostContract.h"
#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>

#include <dlfcn.h>

#include <gtest/gtest.h>

// The built libzorva.so as the host loads it: by name, into a process with its own copy of the
// platform layer. Handles and messages still meet, because the window registry and the box
// seam live in the one shared platform library.
TEST(ZorvaLibrary, AHostLoadsTheLibraryEmbedsAFormAndUnloadsIt)
{
    TUiRecorder ui;
    // RTLD_LOCAL keeps the library's symbols out of the test process's global namespace, so the
    // entry point is reached only through dlsym.
    void *library = dlopen(ZORVA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char *name : ZorvaEntryNames)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    auto input = reinterpret_cast<TZorvaFormEntry>(dlsym(library, "GetZorvaFormInput"));
    ASSERT_NE(input, nullptr);

    QWidget application;
    QWidget hostControl;
    auto *panel = new QWidget(&application);
    panel->resize(640, 420);
    Clerk::ShowActive(&application);
    QStringList hostMessages;
    Win::SetMessageHandler(&hostControl, [&hostMessages](unsigned message, qintptr, qintptr) -> qintptr {
        hostMessages << QString::number(message, 16);
        return 0;
    });
    bool serviceAlive = false;
    auto *service = new TFakeRudoDisp(serviceAlive);
    // A length byte of 4 followed by the four characters of the code.
    const unsigned char operatorCode[] = {4, '0', '0', '0', '1'};

    input(Win::HandleOf(&application), &hostControl, operatorCode, panel, service);

    QPointer<QWidget> form = panel->findChild<QWidget *>(QStringLiteral("FrmPregatheringInput"));
    ASSERT_FALSE(form.isNull());
    // The flag is true while a reference to the fake service is held; here the library holds it.
    EXPECT_TRUE(serviceAlive);
    Win::SendMessage(Win::HandleOf(form), ZM_RESIZE, 300, 500);
    EXPECT_EQ(form->findChild<QFrame *>(QStringLiteral("PanelMain"))->size(), QSize(500, 300));

    form->close();
    // Without this flush the closed form would not yet be deleted and the QPointer would not be
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(hostMessages, QStringList{QStringLiteral("404")});
    EXPECT_EQ(ui.TakeBoxTexts(), (QStringList{QStringLiteral("警告: 获取数据库类型失败!"), QStringLiteral("错误: 取得当前年月时出错！")}))
        << "the form reads its context from a host that answers nothing";

    ASSERT_EQ(dlclose(library), 0);
    // The flag turns false only once every reference has been released, by the freed form and by
    // the unload together.
    EXPECT_FALSE(serviceAlive) << "the freed form and the unloaded library let go of every reference";
}

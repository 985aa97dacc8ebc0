/*
 * Runs CPrintDialog against two sources of answers, a scripted queue and a fake chooser program,
 * and checks the result code, the names it reports and the device context made from them.
 * PrintDialogs clears the queue and lists one printer before a test. The external tests instead
 * install a fake zenity or kdialog, steer it through environment variables and read back the
 * arguments it was given.
 */
#include "FakeChooser.h"

#include <platform/PrintDialog.h>

#include <gtest/gtest.h>

namespace {

constexpr DWORD kSetUpFlags = 0x14000C;

class PrintDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        platform::clearPrintDialogAnswers();
        platform::setHeadlessPrinters({"Buero"}, "");
    }
    void TearDown() override { platform::setHeadlessPrinters({}, ""); }
};

TEST_F(PrintDialogs, ScriptedSetUpConfirmedNamesThePrinterAndMakesItsDc)
{
    platform::pushPrintDialogAnswer({"Buero", true});
    CPrintDialog dialog(TRUE, kSetUpFlags);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetDeviceName()), "Buero");
    EXPECT_EQ(std::string(dialog.GetDriverName()), "kulisse");
    EXPECT_EQ(std::string(dialog.GetPortName()), "CUPS");
    ASSERT_NE(dialog.GetDevMode(), nullptr);
    EXPECT_EQ(dialog.GetDevMode()->dmPrintQuality, 300);
    HDC dc = dialog.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    DeleteDC(dc);
    const platform::PrintDialogRequest request = platform::lastPrintDialogRequest();
    // TRUE as the constructor's first argument adds PD_PRINTSETUP to the flags passed in.
    EXPECT_EQ(request.flags, kSetUpFlags | PD_PRINTSETUP);
    EXPECT_EQ(request.printers, (std::vector<std::string>{"Buero", "PDF"}));
}

TEST_F(PrintDialogs, CancelledUnknownOrMissingAnswersAreCancel)
{
    // Run 0 takes the cancelled answer, run 1 confirms a printer that isn't listed, and run 2
    // finds the queue empty.
    platform::pushPrintDialogAnswer({"PDF", false});
    platform::pushPrintDialogAnswer({"Keller", true});
    for (int run = 0; run < 3; ++run) {
        CPrintDialog dialog(TRUE, kSetUpFlags);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << run;
        EXPECT_EQ(std::string(dialog.GetDeviceName()), "") << run;
        EXPECT_EQ(dialog.GetDevMode(), nullptr) << run;
        EXPECT_EQ(dialog.CreatePrinterDC(), nullptr) << run;
    }
}

using ExternalPrinterChooser = ExternalChooser;

TEST_F(ExternalPrinterChooser, ZenityListsThePrintersAndItsPickIsTaken)
{
    // The name holds a shell substitution: it must arrive as one unchanged argument, and running
    // it would create the file pwned.
    platform::setHeadlessPrinters({"Buero $(touch pwned)"}, "");
    installFake("zenity");
    setenv("FAKE_ANSWER", "PDF", 1);
    CPrintDialog dialog(TRUE, kSetUpFlags);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetDeviceName()), "PDF");
    EXPECT_EQ(std::string(dialog.GetPortName()), "FILE");
    const std::vector<std::string> expected{"--list", "--title=Drucker einrichten", "--column=Drucker",
                                            "Buero $(touch pwned)", "PDF"};
    EXPECT_EQ(recordedArguments(), expected);
    EXPECT_FALSE(std::filesystem::exists(home() + "/pwned"));

    // FAKE_ANSWER still names PDF, so this cancel comes from the exit status alone.
    setenv("FAKE_EXIT", "1", 1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    setenv("FAKE_EXIT", "0", 1);
    setenv("FAKE_ANSWER", "Nirgendwo", 1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    platform::setHeadlessPrinters({}, "");
}

TEST_F(ExternalPrinterChooser, KdialogMenuWhenThereIsNoZenity)
{
    // With m_bin as the whole PATH, a zenity installed on the machine can't be picked ahead of the
    // fake.
    setenv("PATH", m_bin.c_str(), 1);
    installFake("kdialog");
    setenv("FAKE_ANSWER", "PDF", 1);
    CPrintDialog dialog(TRUE, kSetUpFlags);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // kdialog's menu takes pairs of tag and label, hence PDF twice.
    const std::vector<std::string> expected{"--title", "Drucker einrichten", "--menu", "Drucker", "PDF", "PDF"};
    EXPECT_EQ(recordedArguments(), expected);
}

} // namespace

/*
 * Takes GDI print jobs from the default printer's profile entry to EndDoc and checks what comes
 * out: PDF files below the home folder, device capabilities and the recorded print calls. The
 * fixture empties the printer list and the call record, and its printDefault runs one whole job,
 * so a test just picks the printers or the registry setting and then looks at the results. Refused
 * jobs are built by hand, since printDefault expects its steps before EndDoc to succeed.
 */
#include <platform/Printing.h>
#include <platform/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// HOME must be set: getenv answers null otherwise, and a std::string can't be built from that.
const std::string home() { return std::getenv("HOME"); }

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The page count and the first page's media box of a PDF, read from its objects.
struct PdfPages {
    int count = 0;
    std::string mediaBox;
};

PdfPages pdfPages(const std::string& pdf)
{
    PdfPages pages;
    // The character after /Page must not be an s, so "/Type /Page" followed by a line break counts
    // while the page tree's "/Type /Pages" doesn't.
    const std::regex page(R"(/Type\s*/Page[^s])");
    pages.count = static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                                                 std::sregex_iterator()));
    std::smatch box;
    // The lazy group leaves the blanks to the pattern around it: "[ 0 0 595.2 841.92 ]" gives "0 0
    // 595.2 841.92". With no match mediaBox stays empty.
    if (std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*([^\]]*?)\s*\])")))
        pages.mediaBox = box[1];
    return pages;
}

class Printing : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setHeadlessPrinters({}, "");
        // The record outlives a test; an older StretchDIBits left in it would be the first one a
        // search finds.
        platform::clearRecordedPrintCalls();
    }
    void TearDown() override { platform::setHeadlessPrinters({}, ""); }

    // Prints one page holding a 2 x 1 DIB stretched to `target` on the
    // default printer, as an image print does; answers EndDoc's result.
    int printDefault(const char* document, RECT target)
    {
        char device[256] = {};
        GetProfileStringA("windows", "device", "", device, sizeof device);
        std::string printer(device);
        // The profile entry reads name,driver,port, so "PDF,kulisse,FILE" is cut to "PDF".
        printer = printer.substr(0, printer.find(','));
        HANDLE handle = nullptr;
        EXPECT_TRUE(OpenPrinterA(printer.data(), &handle, nullptr));
        // Mode 0 without a buffer asks for the size of the DEVMODE; the second call, with
        // DM_OUT_BUFFER, fills it.
        const LONG size = DocumentPropertiesA(nullptr, handle, printer.data(), nullptr, nullptr, 0);
        EXPECT_EQ(size, static_cast<LONG>(sizeof(DEVMODEA)));
        DEVMODEA mode{};
        EXPECT_EQ(DocumentPropertiesA(nullptr, handle, printer.data(), &mode, nullptr, DM_OUT_BUFFER), 1);
        EXPECT_TRUE(ClosePrinter(handle));
        // The port is FILE even when the default printer is Buero, whose profile entry says CUPS.
        // The CUPS test still finds its job at cupsPrintFile, so the printer's name decides where
        // the job goes.
        HDC dc = CreateDCA("kulisse", printer.c_str(), "FILE", &mode);
        EXPECT_NE(dc, nullptr);
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = document;
        EXPECT_GT(StartDocA(dc, &info), 0);
        EXPECT_EQ(StartPage(dc), 1);
        SetStretchBltMode(dc, HALFTONE);
        // One row of two pixels in blue, green, red order: a red one, then a blue one. Their 6
        // bytes are padded to 8 because DIB rows end on a four-byte boundary.
        const uint8_t bits[8] = {0, 0, 255, 255, 0, 0, 0, 0};
        BITMAPINFO bitmap{};
        bitmap.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 8, 0, 0, 0, 0};
        // StretchDIBits answers the number of source rows it copied, which is 1 for this bitmap.
        EXPECT_EQ(StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0,
                                0, 2, 1, bits, &bitmap, DIB_RGB_COLORS, SRCCOPY),
                  1);
        EXPECT_EQ(EndPage(dc), 1);
        const int result = EndDoc(dc);
        DeleteDC(dc);
        return result;
    }
};

TEST_F(Printing, HeadlessPrintWritesOneA4PageIntoTheHome)
{
    char device[64] = {};
    // The length leaves out the terminating null: 3 + 1 + 7 + 1 + 4 = 16.
    EXPECT_EQ(GetProfileStringA("windows", "device", "", device, sizeof device), 16u);
    EXPECT_STREQ(device, "PDF,kulisse,FILE");
    EXPECT_EQ(printDefault("Bild: 1/2", RECT{50, 1050, 2430, 2240}), 1);

    // The colon and the slash of the document name each become an underscore in the file name.
    const fs::path file = fs::path(home()) / "Bild_ 1_2.pdf";
    ASSERT_TRUE(fs::exists(file));
    const PdfPages pages = pdfPages(readFile(file));
    EXPECT_EQ(pages.count, 1);
    // The page is 2480 x 3508 pixels at 300 dpi, and a PDF counts 72 points to the inch: 2480 /
    // 300 * 72 = 595.2 and 3508 / 300 * 72 = 841.92.
    EXPECT_EQ(pages.mediaBox, "0 0 595.2 841.92");
    // No working file of the print job may stay behind beside the finished PDF.
    for (const auto& entry : fs::directory_iterator(home()))
        EXPECT_EQ(entry.path().filename().string().find(".kulisse-print"), std::string::npos);

    // The same document again keeps the first file.
    EXPECT_EQ(printDefault("Bild: 1/2", RECT{0, 0, 10, 10}), 1);
    EXPECT_TRUE(fs::exists(fs::path(home()) / "Bild_ 1_2 (2).pdf"));

    const auto calls = platform::recordedPrintCalls();
    // Two prints are on record by now. The search stops at the first, whose target is 2380 x 1190:
    // the full printable width at the bitmap's 2:1 shape.
    const auto stretch = std::find_if(calls.begin(), calls.end(),
                                      [](const platform::PrintCall& c) { return c.call == "StretchDIBits"; });
    ASSERT_NE(stretch, calls.end());
    EXPECT_EQ(stretch->text, "PDF");
    EXPECT_EQ(stretch->target.left, 50);
    EXPECT_EQ(stretch->target.top, 1050);
    EXPECT_EQ(stretch->target.right, 2430);
    EXPECT_EQ(stretch->target.bottom, 2240);
    EXPECT_EQ(stretch->source.right, 2);
    EXPECT_EQ(stretch->stretchMode, HALFTONE);
}

TEST_F(Printing, PrinterDcDescribesThePrintableAreaOfAnA4Page)
{
    struct Case {
        int index;
        int portrait;
        int landscape;
    };
    // The printable area is the sheet less a 50 pixel margin on both sides: 2480 - 100 = 2380 and
    // 3508 - 100 = 3408. Landscape swaps width and height but leaves resolution and margins alone.
    constexpr Case kCases[] = {{HORZRES, 2380, 3408},    {VERTRES, 3408, 2380},        {LOGPIXELSX, 300, 300},
                               {LOGPIXELSY, 300, 300},   {PHYSICALWIDTH, 2480, 3508}, {PHYSICALHEIGHT, 3508, 2480},
                               {PHYSICALOFFSETX, 50, 50}, {PHYSICALOFFSETY, 50, 50}};
    DEVMODEA landscape{};
    // dmFields tells which members of a DEVMODE count; without this flag the orientation below
    // would carry no weight.
    landscape.dmFields = DM_ORIENTATION;
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    HDC upright = CreateDCA("kulisse", "PDF", "FILE", nullptr);
    HDC turned = CreateDCA("kulisse", "PDF", "FILE", &landscape);
    for (const Case& c : kCases) {
        EXPECT_EQ(GetDeviceCaps(upright, c.index), c.portrait) << c.index;
        EXPECT_EQ(GetDeviceCaps(turned, c.index), c.landscape) << c.index;
    }
    DeleteDC(upright);
    DeleteDC(turned);
    EXPECT_EQ(CreateDCA("kulisse", "Nirgendwo", "CUPS", nullptr), nullptr);
}

TEST_F(Printing, DocumentsNeedTheirRecordSizeAndOneDocumentAtATime)
{
    HDC dc = CreateDCA("kulisse", "PDF", "FILE", nullptr);
    DOCINFOA info{};
    info.cbSize = 20;  // the 32-bit size is not this build's
    info.lpszDocName = "x";
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    info.cbSize = sizeof info;
    EXPECT_GT(StartDocA(dc, &info), 0);
    // The document started above is still open on this DC, so a second one is refused.
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    DeleteDC(dc);  // abandons the document: nothing is saved
    EXPECT_FALSE(fs::exists(fs::path(home()) / "x.pdf"));
    // A memory DC isn't a printer, so even a correct record can't start a document on it.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartDocA(memory, &info), SP_ERROR);
    DeleteDC(memory);
}

TEST_F(Printing, PdfFolderComesFromTheRegistry)
{
    fs::create_directories(fs::path(home()) / "Drucke");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\kulisse\\Printing", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    // The folder on disk is Drucke in the home folder, so this path checks two things: drive C:
    // leads to the home folder, and the case of the name doesn't matter.
    const char folder[] = "C:\\drucke";
    RegSetValueEx(key, "PdfFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    EXPECT_EQ(printDefault("Seite", RECT{0, 0, 10, 10}), 1);
    EXPECT_TRUE(fs::exists(fs::path(home()) / "Drucke" / "Seite.pdf"));

    // A configured folder that doesn't exist makes StartDoc fail.
    const char missing[] = "C:\\fehlt";
    RegSetValueEx(key, "PdfFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), sizeof missing);
    HDC dc = CreateDCA("kulisse", "PDF", "FILE", nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "Seite", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    DeleteDC(dc);
    // The setting lives in the registry, not in the fixture, so it has to go before another test
    // prints to the home folder.
    RegDeleteValue(key, "PdfFolder");
    RegCloseKey(key);
}

TEST_F(Printing, DefaultCupsDestinationGetsTheDocumentWithoutAPrinter)
{
    platform::setHeadlessPrinters({"Buero", "Keller"}, "Buero");
    char device[64] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Buero,kulisse,CUPS");
    // PDF is listed after the configured printers although it wasn't passed in.
    EXPECT_EQ(platform::printerNames(), (std::vector<std::string>{"Buero", "Keller", "PDF"}));
    EXPECT_EQ(printDefault("Karte", RECT{0, 0, 10, 10}), 1);
    // The hand-over to CUPS shows up as a recorded call, with the destination as its text.
    const auto calls = platform::recordedPrintCalls();
    const auto sent = std::find_if(calls.begin(), calls.end(),
                                   [](const platform::PrintCall& c) { return c.call == "cupsPrintFile"; });
    ASSERT_NE(sent, calls.end());
    EXPECT_EQ(sent->text, "Buero");
    EXPECT_FALSE(fs::exists(fs::path(home()) / "Karte.pdf"));

    // Six bytes hold five characters and the null, so "Buero,kulisse,CUPS" is cut to "Buero" and
    // the answer is 5, the count actually copied.
    char cut[6] = {};
    EXPECT_EQ(GetProfileStringA("windows", "device", "", cut, sizeof cut), 5u);
    EXPECT_STREQ(cut, "Buero");
    char other[8] = {};
    // A key that the windows section doesn't have yields the caller's default.
    GetProfileStringA("windows", "spooler", "nein", other, sizeof other);
    EXPECT_STREQ(other, "nein");
}

} // namespace

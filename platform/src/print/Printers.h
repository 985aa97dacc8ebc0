// The printers behind the spooler calls: CUPS destinations (with the SDL
// back-end asked of CUPS, headless the ones a test set), the PDF printer's
// folder and the record of printer calls. Thread-safe.
#pragma once

#include <platform/Printing.h>

#include <string>
#include <vector>

namespace platform::detail {

// True unless the SDL back-end runs: then CUPS is asked and nothing recorded.
bool printingHeadless();

std::vector<std::string> cupsDestinations();
// The default CUPS destination, or empty.
std::string defaultDestination();
bool isPrinter(const std::string& name);

// Records the call when printing is headless.
void recordPrintCall(PrintCall call);

// Hands a finished PDF to a CUPS destination (headless: records it).
bool sendToCups(const std::string& destination, const std::string& file, const std::string& title);

// The Linux folder the PDF printer saves into, or empty when it cannot be mapped.
std::string pdfFolder();

} // namespace platform::detail

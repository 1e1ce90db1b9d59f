#pragma once
// The HTML print of a prepared page (a decoded frame, a preview table), laid out page by page
// in the page rectangle.
#include <string>

#include "print/print_target.h"

namespace corvane {

struct HtmlPrintJob {
    std::string html;  // the job's own copy of the page
    PrintControl control;
};

PrintResult runHtmlPrint(HtmlPrintTarget& target, const HtmlPrintJob& job);

}  // namespace corvane

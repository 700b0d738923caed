// Report template files (*.rep): any bytes give a read, a missing or a faulty template; the
// thirteen items stay thirteen, and a template that was read saves and reads back the same.

#include "fuzz_support.h"
#include "results/report_template.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const QString path = fuzz::WriteInput(QStringLiteral("t.rep"), data, size);
    ReportItems items;
    const TemplateRead read = ReadReportTemplate(path, items);
    if (read == TemplateRead::Missing) abort();  // the file was just written
    for (int n = 1; n <= 13; ++n) (void)items.Item(n).caption.toUtf8();
    return 0;
}

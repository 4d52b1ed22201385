// Mutated workbooks through the workbook layer: opening, the worksheet names and the cells of a
// range of every worksheet. Errors are expected; crashes and reads out of bounds are not.
//
// The layer parses in a forked child, so a sanitizer report there would only make the child
// fail and the file refused, unseen. Each child therefore writes its report into a folder of
// this run, without libFuzzer's crash file, and the fuzzer judges it after every input: a report
// fails the run (the unit is saved as a crash), except FreeXL's own faults named below, which the
// child contains and after which the workbook must have been refused.

#include "workbook/workbook.h"

#include <sanitizer/common_interface_defs.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <iconv.h>
#include <link.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

// Long enough for a parse child to finish its report.
constexpr std::chrono::minutes kTimeForWholeReports{2};

// Faults of the system's FreeXL itself, each a sanitizer report whose checked call (frame #0)
// is made straight from libfreexl (frame #1): FreeXL hands iconv a stack buffer whose length it
// miscounts, and copies a record past the end of the heap buffer it read it into. It also
// follows offsets of a damaged file past its buffers into unmapped memory, and frees pointers
// read from there (isFreeXlSignal).
struct FreeXlFault {
    const char* kind;
    const char* call;
    const void* interceptor;   // the sanitizer's function that checks the call in this program
};
const FreeXlFault kFreeXlFaults[] = {
    {"stack-buffer-underflow", "iconv", reinterpret_cast<const void*>(&::iconv)},
    {"heap-buffer-overflow", "memcpy", reinterpret_cast<const void*>(&::memcpy)},
};

// The text of the report's stack frame `number`, up to the next one.
QByteArray frame(const QByteArray& report, int number)
{
    const QByteArray mark = "    #" + QByteArray::number(number) + ' ';
    const qsizetype start = report.indexOf(mark);
    if (start < 0)
        return {};
    const qsizetype end = report.indexOf('\n', start);
    return report.mid(start, end < 0 ? -1 : end - start);
}

// The address of a frame's text ("    #0 0x55d3c1a2b2d4 ..."), 0 when it has none. The children
// are forks of this process: their code lies at the same addresses.
quintptr addressOf(const QByteArray& frameText)
{
    const QList<QByteArray> words = frameText.simplified().split(' ');
    bool isNumber = false;
    const quintptr address = words.size() > 1 && words[1].startsWith("0x") ? words[1].mid(2).toULongLong(&isNumber, 16) : 0;
    return isNumber ? address : 0;
}

// Whether the address of a frame's text lies in `function`.
bool liesIn(const QByteArray& frameText, const void* function)
{
    Dl_info info{};
    ElfW(Sym)* symbol = nullptr;
    if (!::dladdr1(function, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) || !symbol)
        return false;
    const quintptr address = addressOf(frameText);
    const quintptr start = quintptr(info.dli_saddr);
    return address != 0 && address >= start && address < start + symbol->st_size;
}

// The checked call in frame #0 is named, or unnamed when the symbolizer could not serve the
// child (on a busy machine): its address then lies in the interceptor. The fast unwinder
// sometimes puts a stale return address where the checked call belongs: frame #0 then names the
// C library's start or any earlier caller (this harness's own), and frame #1 is the call site in
// libfreexl, named after the interceptor or not at all.
bool isCheckedCall(const QByteArray& report, const FreeXlFault& fault)
{
    const QByteArray checked = frame(report, 0);
    return checked.contains(fault.call) || liesIn(checked, fault.interceptor)
           || checked.contains("__libc_start_call_main")
           || frame(report, 1).contains(QByteArray("__interceptor_") + fault.call);
}

// Whether a frame is of free() or of the sanitizer's allocator behind it: named so, or unnamed
// (the symbolizer could not serve the child) in this program, which the sanitizer is linked into.
bool isAllocatorFrame(const QByteArray& frameText)
{
    if (frameText.contains(" in "))
        return frameText.contains(" in free ") || frameText.contains(" in __interceptor_free ")
               || frameText.contains(" in __asan::") || frameText.contains(" in __sanitizer::");
    Dl_info here{};
    Dl_info there{};
    const quintptr address = addressOf(frameText);
    return address != 0 && ::dladdr(reinterpret_cast<const void*>(&isAllocatorFrame), &here)
           && ::dladdr(reinterpret_cast<const void*>(address), &there) && here.dli_fbase == there.dli_fbase;
}

// FreeXL reading or writing where nothing is mapped: the fault is taken in its own code, or in
// free() given a wild pointer by FreeXL (the first frame below the allocator's is FreeXL's).
bool isFreeXlSignal(const QByteArray& report)
{
    if (!report.contains("ERROR: AddressSanitizer: SEGV "))
        return false;
    int number = 0;
    while (isAllocatorFrame(frame(report, number)))
        ++number;
    return frame(report, number).contains("libfreexl.so");
}

bool isFreeXlFault(const QByteArray& report)
{
    if (isFreeXlSignal(report))
        return true;
    if (!frame(report, 1).contains("libfreexl.so"))
        return false;
    for (const FreeXlFault& fault : kFreeXlFaults) {
        if (report.contains(QByteArray("ERROR: AddressSanitizer: ") + fault.kind + ' ')
            && isCheckedCall(report, fault))
            return true;
    }
    return false;
}

QString& reportFolder()
{
    static QString folder;
    return folder;
}

std::string& reportPrefix()
{
    static std::string prefix;
    return prefix;
}

int& containedReports()
{
    static int count = 0;
    return count;
}

// In each forked child: the report goes to a file of the folder, and a death ends the child
// without libFuzzer's crash file or its signal handlers.
void intoChild()
{
    __sanitizer_set_report_path(reportPrefix().c_str());
    __sanitizer_set_death_callback(nullptr);
    for (const int signal : {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGINT, SIGTERM, SIGXFSZ, SIGUSR1, SIGUSR2})
        std::signal(signal, SIG_DFL);
}

void removeReportFolder()
{
    QDir(reportFolder()).removeRecursively();
}

void endRun()
{
    std::fprintf(stderr, "workbook_fuzz: %d parse children stopped by FreeXL's own faults, each workbook refused\n",
                 containedReports());
    removeReportFolder();
}

// The reports the children of the last input left, each removed as it is read.
QList<QByteArray> takeChildReports()
{
    QDir folder(reportFolder());
    QList<QByteArray> reports;
    for (const QString& name : folder.entryList({QStringLiteral("child.*")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        reports << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        file.close();
        folder.remove(name);
    }
    return reports;
}

// A sanitizer ends its report with its summary line; a child killed at the parse time limit
// while it still wrote (symbolising is slow on a loaded machine) leaves one without it.
bool isWhole(const QByteArray& report)
{
    return report.contains("SUMMARY: ");
}

// `refused`: the workbook was not opened.
void judgeChildReports(const QList<QByteArray>& reports, bool refused)
{
    for (const QByteArray& report : reports) {
        if (!isFreeXlFault(report) || !refused) {
            std::fprintf(stderr, "workbook_fuzz: a parse child reported%s:\n%s\n",
                         refused ? "" : " and the workbook was not refused", report.constData());
            removeReportFolder();
            std::abort();   // libFuzzer keeps the unit as a crash
        }
        ++containedReports();
    }
}

// The units' reads of the workbook; errors past the opening are the layer's checks at work.
void readWorkbook(const workbook::Workbook& book)
{
    for (int position = 1; position <= book.sheetCount() && position <= 8; ++position) {
        const workbook::Worksheet sheet = book.sheet(book.sheetName(position));
        const workbook::Range range = sheet.range(QStringLiteral("A1"), QStringLiteral("H40"));
        for (int row = 1; row <= range.rowCount(); ++row) {
            for (int column = 1; column <= range.columnCount(); ++column)
                (void)range.text(row, column).size();
        }
    }
}

// Opens and reads the unit as the program does; false when the workbook was refused.
bool opened(const std::string& path)
{
    std::unique_ptr<workbook::Workbook> book;
    try {
        book = workbook::Workbook::open(QString::fromStdString(path));
        readWorkbook(*book);
    } catch (const workbook::Error&) {
    }
    return book != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/corv_workbook_fuzz_XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    reportFolder() = QString::fromLocal8Bit(folder);
    reportPrefix() = folder.toStdString() + "/child";
    ::pthread_atfork(nullptr, nullptr, intoChild);
    std::atexit(endRun);
    // A short limit makes children die in the middle of their reports, as on a loaded machine.
    if (const QByteArray limit = qgetenv("CORV_PARSE_TIME_LIMIT_MS"); !limit.isEmpty())
        workbook::SetReadTimeLimit(std::chrono::milliseconds(limit.toInt()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = reportFolder().toStdString() + "/unit.xls";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    bool refused = !opened(path);
    QList<QByteArray> reports = takeChildReports();
    if (!std::all_of(reports.begin(), reports.end(), isWhole)) {
        // A report cut short cannot be judged: the unit once more, with time for whole reports.
        const std::chrono::milliseconds limit = workbook::SetReadTimeLimit(kTimeForWholeReports);
        refused = !opened(path);
        workbook::SetReadTimeLimit(limit);
        reports = takeChildReports();
    }
    judgeChildReports(reports, refused);
    return 0;
}

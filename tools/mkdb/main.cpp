// mkdb: builds the definitions database or a configuration template from its text sources.
//
//   mkdb definitions SOURCE_DIR OUT_FILE
//   mkdb template SOURCE_DIR VERSION OUT_FILE
//
// Faults are printed as "file:line: message"; the exit code is then 1 and no file is written.

#include "builder.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: mkdb definitions SOURCE_DIR OUT_FILE\n"
               "       mkdb template SOURCE_DIR VERSION OUT_FILE\n",
               stderr);
    return 2;
}

std::optional<mkdb::BuildRequest> requestFromArguments(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"definitions" && argc == 4)
        return mkdb::BuildRequest{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::nullopt};
    if (mode == u"template" && argc == 5) {
        bool ok = false;
        const int version = QString::fromLocal8Bit(argv[3]).toInt(&ok);
        if (ok)
            return mkdb::BuildRequest{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4]), version};
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<mkdb::BuildRequest> request = requestFromArguments(argc, argv);
    if (!request)
        return usage();
    const mkdb::Diagnostics faults = mkdb::buildDatabase(*request);
    for (const mkdb::Diagnostic& d : faults)
        std::fprintf(stderr, "%s\n", d.toString().toUtf8().constData());
    return faults.empty() ? 0 : 1;
}

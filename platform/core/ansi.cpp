/*
 * Converts between QString and the bytes of one process-wide code page, going through UTF-8 and
 * iconv. The page is taken from the system locale on first use and guarded by a mutex; codePage()
 * hands out a copy. Each public conversion opens its own Converter for the page current at that
 * moment, so a change shows from the next call on and no iconv handle is shared between calls.
 */
#include "core/ansi.h"

#include <QLocale>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace ansi {
namespace {

constexpr int kLanguageKorean = 1;
constexpr int kLanguageRussian = 10;

QString codePageOf(QLocale::Language language)
{
    switch (language) {
    case QLocale::Korean: return QStringLiteral("CP949");
    case QLocale::Russian: return QStringLiteral("CP1251");
    default: return QStringLiteral("CP1252");
    }
}

std::mutex codePageMutex;

// Hold codePageMutex while using the returned reference.
QString& currentCodePage()
{
    static QString name = codePageOf(QLocale::system().language());
    return name;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int utf8SequenceLength(unsigned char lead)
{
    // Tested from the highest down, since a lead of 0xF0 also passes the lower limits.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int singleByte(unsigned char) { return 1; }

// One iconv conversion direction; input that cannot be converted becomes '?'.
class Converter {
public:
    Converter(const QString& to, const QString& from)
        : handle_(iconv_open(to.toLatin1().constData(), from.toLatin1().constData()))
    {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor never
        // runs on that handle.
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::invalid_argument("unknown code page: " + (to + " / " + from).toStdString());
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // `skipLength` tells how many input bytes one unconvertible character occupies.
    QByteArray convert(const QByteArray& input, int (*skipLength)(unsigned char)) const
    {
        QByteArray output;
        char buffer[256];
        char* in = const_cast<char*>(input.constData());
        size_t inLeft = size_t(input.size());
        // Back to the initial state, because truncateToBytes uses one Converter for many inputs.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, out - buffer);
            // E2BIG only means the buffer was full: its bytes are saved and `in` has moved on, so
            // the loop continues.
            if (result != size_t(-1) || errno == E2BIG)
                continue;
            // EILSEQ: a character without a mapping; EINVAL: a sequence cut off at the end.
            output.append('?');
            // A three-byte UTF-8 character without a mapping thus gives one '?', not three.
            const size_t skip = errno == EINVAL ? inLeft : size_t(skipLength(static_cast<unsigned char>(*in)));
            in += std::min(skip, inLeft);
            inLeft -= std::min(skip, inLeft);
        }
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        // A null input makes iconv write out whatever it still holds back.
        iconv(handle_, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, out - buffer);
        return output;
    }

private:
    iconv_t handle_;
};

Converter encoder() { return Converter(codePage(), QStringLiteral("UTF-8")); }

} // namespace

QString codePage()
{
    std::lock_guard lock(codePageMutex);
    return currentCodePage();
}

void setCodePage(const QString& name)
{
    // Built before the assignment, so an unknown name throws and leaves the current page
    // unchanged.
    Converter check(name, QStringLiteral("UTF-8"));
    std::lock_guard lock(codePageMutex);
    currentCodePage() = name;
}

void setCodePageForLanguage(int languageIndex)
{
    switch (languageIndex) {
    case kLanguageKorean: setCodePage(codePageOf(QLocale::Korean)); break;
    case kLanguageRussian: setCodePage(codePageOf(QLocale::Russian)); break;
    default: setCodePage(codePageOf(QLocale::English)); break;
    }
}

QByteArray encode(const QString& text)
{
    return encoder().convert(text.toUtf8(), utf8SequenceLength);
}

QString decode(const QByteArray& bytes)
{
    const Converter decoder(QStringLiteral("UTF-8"), codePage());
    return QString::fromUtf8(decoder.convert(bytes, singleByte));
}

int byteLength(const QString& text)
{
    return int(encode(text).size());
}

QString truncateToBytes(const QString& text, int maxBytes)
{
    const Converter converter = encoder();
    QString kept;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, so it is kept or dropped whole.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        // Counted before the check: with CP949 and maxBytes 3, two Hangul syllables count 2, then
        // 4, and only the first is kept.
        bytes += int(converter.convert(character.toUtf8(), utf8SequenceLength).size());
        if (bytes > maxBytes)
            break;
        kept += character;
        i += units;
    }
    return kept;
}

} // namespace ansi


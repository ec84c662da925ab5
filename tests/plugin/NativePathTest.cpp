/*
 * Checks the conversion between file names as raw bytes and as QString text, in which a byte
 * outside valid UTF-8 becomes one code unit of its own. One table of names feeds two parameterized
 * tests, bytes to text and the round trip back, so a case added to it is checked both ways. The
 * other tests cover encoding, file addresses and canonical paths; the last needs a real file
 * system, as it creates a file, a folder and a link.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/NativePath.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The character that stands for a byte outside valid UTF-8.
QString escaped(std::initializer_list<unsigned char> bytes)
{
    QString text;
    // The bytes must be unsigned: 0xfc gives 0xDCFC, while a negative char would land below
    // 0xDC00.
    for (const unsigned char b : bytes)
        text += QChar(char16_t(0xDC00 + b));
    return text;
}

struct NameCase
{
    // Also becomes part of the test's name, so GoogleTest needs it unique and made of ASCII
    // letters, digits and underscores.
    const char* name;
    QByteArray bytes;
    QString text;
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class FileNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(FileNames, DecodeToTheirText)
{
    EXPECT_EQ(gui::files::NativePath::decode(GetParam().bytes), GetParam().text);
}

TEST_P(FileNames, ComeBackToTheirBytes)
{
    EXPECT_EQ(
        gui::files::NativePath::encode(gui::files::NativePath::decode(GetParam().bytes)), GetParam().bytes);
}

// Invalid sequences are escaped byte by byte. Read leniently, c0 af would be a slash, f4 90 80 80
// would be U+110000, and ed b3 bc would be U+DCFC, the escape of byte fc, and so come back as that
// one byte.
INSTANTIATE_TEST_SUITE_P(NativePath, FileNames,
    testing::Values(NameCase {"empty", ""_ba, u""_s},
        NameCase {"ascii", "/tmp/muehle.ini"_ba, u"/tmp/muehle.ini"_s},
        NameCase {"utf8", "/tmp/m\xc3\xbchle.ini"_ba, u"/tmp/m\u00fchle.ini"_s},
        NameCase {"utf8FourBytes", "\xf0\x9f\x8f\xb0.ini"_ba, u"\U0001F3F0.ini"_s},
        NameCase {"latin1", "/tmp/m\xfchle.ini"_ba, u"/tmp/m"_s + escaped({0xfc}) + u"hle.ini"_s},
        NameCase {"latin1AtEnd", "\xe4"_ba, escaped({0xe4})},
        NameCase {"cutSequence", "a\xc3"_ba, u"a"_s + escaped({0xc3})},
        NameCase {"overlongSlash", "\xc0\xaf"_ba, escaped({0xc0, 0xaf})},
        NameCase {"encodedSurrogate", "\xed\xb3\xbc"_ba, escaped({0xed, 0xb3, 0xbc})},
        NameCase {"aboveUnicode", "\xf4\x90\x80\x80"_ba, escaped({0xf4, 0x90, 0x80, 0x80})},
        NameCase {"latin1BesideUtf8", "\xe4\xc3\xa4"_ba, escaped({0xe4}) + u"\u00e4"_s}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// U+100FC is held as D800 DCFC; its second half taken alone would be written as byte fc.
TEST(NativePath, EncodesTextAsUtf8)
{
    EXPECT_EQ(gui::files::NativePath::encode(u"/tmp/\u00e4\u20ac.ini"_s), "/tmp/\xc3\xa4\xe2\x82\xac.ini"_ba);
    // A pair of surrogates is one character, even when its second half lies in the escape range.
    EXPECT_EQ(gui::files::NativePath::encode(u"\U000100FC"_s), "\xf0\x90\x83\xbc"_ba);
}

TEST(NativePath, TakesTheBytesOfALocalAddress)
{
    EXPECT_EQ(gui::files::NativePath::fromUrl(QUrl(u"file:///tmp/m%E4hle.ini"_s)),
        u"/tmp/m"_s + escaped({0xe4}) + u"hle.ini"_s);
    // A bare # would start a fragment in a parsed address; fromLocalFile keeps it in the path.
    EXPECT_EQ(gui::files::NativePath::fromUrl(QUrl::fromLocalFile(u"/tmp/M\u00fchle #1.ini"_s)),
        u"/tmp/M\u00fchle #1.ini"_s);
    EXPECT_EQ(gui::files::NativePath::fromUrl(QUrl(u"https://example.org/a.ini"_s)), QString());
}

// Every path of one file, a name that is not UTF-8 among them, resolves to the same text; a missing file to
// none.
TEST(NativePath, ResolvesEveryPathOfAFileToOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder may itself lie behind a link, so it is resolved first; otherwise the
    // expected path would differ from the canonical one.
    const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath());
    const QByteArray name = folder + "/m\xfchle.ini";
    // The POSIX call passes the bytes on unchanged, including the one that is not UTF-8.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    // Has to exist for the path through /sub/../ to resolve.
    ASSERT_EQ(::mkdir((folder + "/sub").constData(), 0755), 0);
    ASSERT_EQ(::symlink(name.constData(), (folder + "/link.ini").constData()), 0);

    const QString expected = gui::files::NativePath::decode(name);
    for (const QByteArray& path : {name, folder + "/./m\xfchle.ini", folder + "/sub/../m\xfchle.ini",
             folder + "//m\xfchle.ini", folder + "/link.ini"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(gui::files::NativePath::canonical(gui::files::NativePath::decode(path)), expected);
    }
    EXPECT_EQ(
        gui::files::NativePath::canonical(gui::files::NativePath::decode(folder + "/fehlt.ini")), QString());
    EXPECT_EQ(gui::files::NativePath::canonical(QString()), QString());
}

} // namespace

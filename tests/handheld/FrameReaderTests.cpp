// The frame reader of the handheld server: what it hands on, whatever the bytes' split, join
// and junk; and the code page text that never fails.
#include "handheld/FrameReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace kuz::handheld;

namespace {

// Frames as "<...>" with STX as "<" and ETX as ">" in the cases, to keep the table readable.
QByteArray bytes(const std::string &s)
{
    QByteArray b = QByteArray::fromStdString(s);
    b.replace('<', kStx);
    b.replace('>', kEtx);
    return b;
}

std::string texto(const QByteArray &b)
{
    QByteArray t = b;
    t.replace(kStx, '<');
    t.replace(kEtx, '>');
    return t.toStdString();
}

} // namespace

TEST(FrameReader, HandsOnEveryCompleteFrameInOrder)
{
    struct Caso
    {
        const char *nombre;
        std::vector<std::string> llegadas;
        std::string tramas; // the frames handed on, joined by " "
        std::string pendiente; // what is left collecting
        bool excedida = false;
    };
    const std::string cap(8190, 'x'); // STX + 8190 + ETX = 8192 bytes, the bound
    const Caso casos[] = {
        { "whole", { "<C|5|1|12|4|>" }, "<C|5|1|12|4|>", "" },
        { "in three pieces", { "<C|5|", "1|12", "|4|>" }, "<C|5|1|12|4|>", "" },
        { "two frames joined", { "<T|5|1|12|><C|5|1|3|2|>" }, "<T|5|1|12|> <C|5|1|3|2|>", "" },
        { "junk before and after", { "xx<C|1|>yy" }, "<C|1|>", "" },
        { "junk on an idle connection", { "hola" }, "", "" },
        { "an ETX alone", { ">" }, "", "" },
        { "a second STX starts again", { "<C|5|<T|5|1|12|>" }, "<T|5|1|12|>", "" },
        { "the end split from the rest", { "<F|1|2|3|", ">" }, "<F|1|2|3|>", "" },
        { "a frame still open", { "<C|5|1" }, "", "<C|5|1" },
        { "lower case is passed on as it stands", { "<c|5|1|12|4|>" }, "<c|5|1|12|4|>", "" },
        { "high bytes", { "<C|\x80\xff\x81|>" }, "<C|\x80\xff\x81|>", "" },
        { "at the bound", { "<" + cap + ">" }, "<" + cap + ">", "" },
        { "above the bound", { "<" + cap + "x>" }, "", "", true },
        { "above the bound across arrivals", { "<" + cap, "xx", "<C|1|>" }, "", "", true },
        { "the frame before an oversized one still goes", { "<C|1|><" + cap + "xy" }, "<C|1|>", "",
            true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FrameReader r(8192);
        std::vector<std::string> tramas;
        bool excedida = false;
        for (const std::string &l : c.llegadas) {
            if (excedida)
                break;
            const FrameReader::Lectura lec = r.lee(bytes(l));
            for (const QByteArray &t : lec.tramas)
                tramas.push_back(texto(t));
            excedida = lec.excedida;
        }
        std::string juntas;
        for (const std::string &t : tramas)
            juntas += (juntas.empty() ? "" : " ") + t;
        EXPECT_EQ(juntas, texto(bytes(c.tramas)));
        EXPECT_EQ(texto(r.pendiente()), texto(bytes(c.pendiente)));
        EXPECT_EQ(excedida, c.excedida);
    }
}

TEST(FrameReader, ReadsAgainAfterAnOversizedFrame)
{
    FrameReader r(16);
    EXPECT_TRUE(r.lee(bytes("<0123456789abcdefgh>")).excedida);
    EXPECT_FALSE(r.recogiendo());
    const auto l = r.lee(bytes("<C|1|>"));
    ASSERT_EQ(l.tramas.size(), 1u);
    EXPECT_EQ(texto(l.tramas[0]), "<C|1|>");
}

TEST(Cp1252, EveryByteReadsAndWritesBack)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString t = decodificaCp1252(todos);
    ASSERT_EQ(t.size(), 256);
    EXPECT_EQ(t[0x80], QChar(0x20AC)); // €
    EXPECT_EQ(t[0xF1], QChar(u'ñ'));
    // The bytes CP1252 leaves unused are the C1 controls of the same value.
    for (int b : { 0x81, 0x8D, 0x8F, 0x90, 0x9D })
        EXPECT_EQ(t[b], QChar(b)) << b;
    EXPECT_EQ(codificaCp1252(t), todos);
    EXPECT_EQ(codificaCp1252(QStringLiteral("€ñ→")), QByteArray("\x80\xf1?"));
}

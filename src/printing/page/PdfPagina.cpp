#include "printing/page/PdfPagina.h"

#include <QFile>
#include <QSaveFile>

#include <utility>

namespace kuz::printing {

using platform::Status;

namespace {

constexpr double kPtPorCm = 72.0 / 2.54;
// A4 portrait in points.
constexpr double kAnchoHoja = 595.276;
constexpr double kAltoHoja = 841.89;
// Rules are 0.01 cm wide.
constexpr double kGrosorRegla = 0.01 * kPtPorCm;
// The slant of a made italic: about 12 degrees.
constexpr double kInclinacion = 0.21;

QByteArray inicioHoja()
{
    return "0 G 0 g " + numeroPdf(kGrosorRegla) + " w\n";
}

QByteArray ref(int objeto)
{
    return QByteArray::number(objeto) + " 0 R";
}

// A PDF literal string's bytes.
void anadeLiteral(QByteArray &destino, const QByteArray &bytes)
{
    destino += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            destino += '\\';
        destino += c;
    }
    destino += ')';
}

// Objects numbered as they are reserved and written in any order, with the file's offsets.
class Escritor
{
public:
    Escritor() { m_pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }
    int reserva()
    {
        m_posiciones.push_back(-1);
        return int(m_posiciones.size()) - 1;
    }
    void objeto(int n, const QByteArray &cuerpo)
    {
        cabecera(n);
        m_pdf += cuerpo;
        m_pdf += "\nendobj\n";
    }
    void flujo(int n, const QByteArray &entradas, const QByteArray &datos)
    {
        cabecera(n);
        m_pdf += "<< /Length " + QByteArray::number(datos.size()) + entradas + " >>\nstream\n";
        m_pdf += datos;
        m_pdf += "\nendstream\nendobj\n";
    }
    QByteArray termina(int catalogo, int info)
    {
        const qsizetype xref = m_pdf.size();
        const int n = int(m_posiciones.size());
        m_pdf += "xref\n0 " + QByteArray::number(n) + "\n0000000000 65535 f \n";
        for (int i = 1; i < n; ++i)
            m_pdf += QByteArray::number(m_posiciones[size_t(i)]).rightJustified(10, '0')
                + " 00000 n \n";
        m_pdf += "trailer\n<< /Size " + QByteArray::number(n) + " /Root " + ref(catalogo)
            + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return std::move(m_pdf);
    }
    void reservaBytes(qsizetype n) { m_pdf.reserve(n); }

private:
    void cabecera(int n)
    {
        m_posiciones[size_t(n)] = m_pdf.size();
        m_pdf += QByteArray::number(n) + " 0 obj\n";
    }
    QByteArray m_pdf;
    std::vector<qsizetype> m_posiciones { 0 };
};

} // namespace

PdfPagina::PdfPagina(QString ruta, QString titulo)
    : m_ruta(std::move(ruta))
    , m_titulo(std::move(titulo))
{
    m_hojas.append(inicioHoja());
    PdfPagina::fuenteCambiada();
}

PdfPagina::~PdfPagina()
{
    // A document dropped without an end leaves no file.
    if (!terminado())
        killDoc();
}

void PdfPagina::fuenteCambiada()
{
    m_cara = CaraPdf::de(fuente());
    const double tamano = fuente().tamano > 0 ? fuente().tamano : 1;
    m_escala = tamano / m_cara.cara->unidadesEm;
}

double PdfPagina::anchoTexto(const QString &texto) const
{
    return m_cara.cara->ancho(texto) * m_escala / kPtPorCm;
}

double PdfPagina::altoLinea() const
{
    const CaraPdf &c = *m_cara.cara;
    return (c.ascenso + c.descenso + c.interlineado) * m_escala / kPtPorCm;
}

int PdfPagina::recursoCara()
{
    for (size_t i = 0; i < m_caras.size(); ++i)
        if (m_caras[i] == m_cara.cara)
            return int(i) + 1;
    m_caras.push_back(m_cara.cara);
    return int(m_caras.size());
}

void PdfPagina::dibujaTexto(double x, double y, const QString &texto, const QString &)
{
    if (texto.isEmpty())
        return;
    const CaraPdf &cara = *m_cara.cara;
    if (!cara.valida) {
        anotaError(QStringLiteral("No hay ninguna fuente para «%1»").arg(fuente().nombre));
        return;
    }
    const double tamano = fuente().tamano > 0 ? fuente().tamano : 1;
    const double izquierda = x * kPtPorCm;
    // The point is the text's top-left corner; PDF places its baseline, from the bottom.
    const double base = kAltoHoja - (y * kPtPorCm + cara.ascenso * m_escala);
    QByteArray &c = m_hojas.back();
    if (m_cara.negritaSintetica)
        c += "q 2 Tr " + numeroPdf(tamano / 30) + " w ";
    c += "BT /F" + QByteArray::number(recursoCara()) + ' ' + numeroPdf(tamano) + " Tf ";
    c += m_cara.cursivaSintetica ? "1 0 " + numeroPdf(kInclinacion) + " 1 "
                                 : QByteArray("1 0 0 1 ");
    c += numeroPdf(izquierda) + ' ' + numeroPdf(base) + " Tm ";
    anadeLiteral(c, CaraPdf::codifica(texto));
    c += " Tj ET";
    if (m_cara.negritaSintetica)
        c += " Q";
    c += '\n';
    if (fuente().subrayada) {
        // post gives the top of the underline.
        const double grosor = cara.grosorSubrayado * m_escala;
        const double arriba = base + cara.posicionSubrayado * m_escala;
        c += numeroPdf(izquierda) + ' ' + numeroPdf(arriba - grosor) + ' '
            + numeroPdf(cara.ancho(texto) * m_escala) + ' ' + numeroPdf(grosor) + " re f\n";
    }
}

void PdfPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    QByteArray &c = m_hojas.back();
    const QByteArray ax = numeroPdf(x1 * kPtPorCm);
    const QByteArray ay = numeroPdf(kAltoHoja - y1 * kPtPorCm);
    if (y1 == y2) {
        c += ax + ' ' + ay + " m " + numeroPdf(x2 * kPtPorCm) + ' ' + ay + " l S\n";
        return;
    }
    c += ax + ' ' + ay + ' ' + numeroPdf((x2 - x1) * kPtPorCm) + ' '
        + numeroPdf((y1 - y2) * kPtPorCm) + " re S\n";
}

void PdfPagina::dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (imagen.isNull()) {
        anotaError(QStringLiteral("No hay imagen que dibujar"));
        return;
    }
    size_t indice = 0;
    while (indice < m_imagenes.size() && m_imagenes[indice].clave != imagen.cacheKey())
        ++indice;
    if (indice == m_imagenes.size()) {
        const QImage argb = imagen.convertToFormat(QImage::Format_ARGB32);
        const int w = argb.width();
        const int h = argb.height();
        QByteArray color(qsizetype(w) * h * 3, Qt::Uninitialized);
        QByteArray alfa(qsizetype(w) * h, Qt::Uninitialized);
        bool opaca = true;
        char *pc = color.data();
        char *pa = alfa.data();
        for (int fila = 0; fila < h; ++fila) {
            const auto *p = reinterpret_cast<const QRgb *>(argb.constScanLine(fila));
            for (int col = 0; col < w; ++col) {
                *pc++ = char(qRed(p[col]));
                *pc++ = char(qGreen(p[col]));
                *pc++ = char(qBlue(p[col]));
                *pa++ = char(qAlpha(p[col]));
                opaca = opaca && qAlpha(p[col]) == 255;
            }
        }
        m_imagenes.push_back({ imagen.cacheKey(), w, h, comprimeFlate(color),
            opaca ? QByteArray() : comprimeFlate(alfa) });
    }
    QByteArray &c = m_hojas.back();
    c += "q " + numeroPdf(ancho * kPtPorCm) + " 0 0 " + numeroPdf(alto * kPtPorCm) + ' '
        + numeroPdf(x * kPtPorCm) + ' ' + numeroPdf(kAltoHoja - (y + alto) * kPtPorCm) + " cm /Im"
        + QByteArray::number(qulonglong(indice + 1)) + " Do Q\n";
}

Status PdfPagina::saltaPagina()
{
    m_hojas.append(inicioHoja());
    return {};
}

QByteArray PdfPagina::documento() const
{
    Escritor e;
    qsizetype tamano = 4096;
    for (const auto &cara : m_caras)
        tamano += cara->programa.size() + 2048;
    for (const Imagen &i : m_imagenes)
        tamano += i.color.size() + i.alfa.size() + 512;
    for (const QByteArray &h : m_hojas)
        tamano += h.size() / 2 + 512;
    e.reservaBytes(tamano);

    const int catalogo = e.reserva();
    const int paginas = e.reserva();
    const int info = e.reserva();
    const int recursos = e.reserva();
    e.objeto(catalogo, "<< /Type /Catalog /Pages " + ref(paginas) + " >>");

    QByteArray titulo = "\xFE\xFF";
    for (QChar ch : m_titulo) {
        titulo += char(ch.unicode() >> 8);
        titulo += char(ch.unicode() & 0xFF);
    }
    e.objeto(info, "<< /Title <" + titulo.toHex() + "> /Creator (KUZ) /Producer (KUZ) >>");

    QByteArray fuentes;
    for (size_t i = 0; i < m_caras.size(); ++i) {
        const CaraPdf &cara = *m_caras[i];
        const int fuente = e.reserva();
        const int descriptor = e.reserva();
        QByteArray archivo;
        if (!cara.programa.isEmpty()) {
            const int programa = e.reserva();
            e.flujo(programa,
                " /Length1 " + QByteArray::number(cara.longitudPrograma) + " /Filter /FlateDecode",
                cara.programa);
            archivo = " /FontFile2 " + ref(programa);
        }
        e.objeto(fuente,
            "<< /Type /Font /Subtype /TrueType /BaseFont /" + cara.nombrePs
                + " /FirstChar 32 /LastChar 255 /Widths " + cara.anchos
                + " /Encoding /WinAnsiEncoding /FontDescriptor " + ref(descriptor) + " >>");
        e.objeto(descriptor,
            "<< /Type /FontDescriptor /FontName /" + cara.nombrePs + ' ' + cara.descriptor + archivo
                + " >>");
        fuentes += " /F" + QByteArray::number(qulonglong(i + 1)) + ' ' + ref(fuente);
    }

    QByteArray imagenes;
    for (size_t i = 0; i < m_imagenes.size(); ++i) {
        const Imagen &im = m_imagenes[i];
        const QByteArray medidas = " /Type /XObject /Subtype /Image /Width "
            + QByteArray::number(im.ancho) + " /Height " + QByteArray::number(im.alto)
            + " /BitsPerComponent 8 /Interpolate false /Filter /FlateDecode";
        const int objeto = e.reserva();
        QByteArray mascara;
        if (!im.alfa.isEmpty()) {
            const int alfa = e.reserva();
            e.flujo(alfa, medidas + " /ColorSpace /DeviceGray", im.alfa);
            mascara = " /SMask " + ref(alfa);
        }
        e.flujo(objeto, medidas + " /ColorSpace /DeviceRGB" + mascara, im.color);
        imagenes += " /Im" + QByteArray::number(qulonglong(i + 1)) + ' ' + ref(objeto);
    }
    QByteArray diccionario = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    if (!fuentes.isEmpty())
        diccionario += " /Font <<" + fuentes + " >>";
    if (!imagenes.isEmpty())
        diccionario += " /XObject <<" + imagenes + " >>";
    e.objeto(recursos, diccionario + " >>");

    QByteArray hijas;
    for (const QByteArray &hoja : m_hojas) {
        const int pagina = e.reserva();
        const int contenido = e.reserva();
        e.flujo(contenido, " /Filter /FlateDecode", comprimeFlate(hoja));
        e.objeto(pagina,
            "<< /Type /Page /Parent " + ref(paginas) + " /MediaBox [0 0 " + numeroPdf(kAnchoHoja)
                + ' ' + numeroPdf(kAltoHoja) + "] /Resources " + ref(recursos) + " /Contents "
                + ref(contenido) + " >>");
        hijas += (hijas.isEmpty() ? "" : " ") + ref(pagina);
    }
    e.objeto(paginas,
        "<< /Type /Pages /Kids [" + hijas + "] /Count " + QByteArray::number(m_hojas.size())
            + " >>");
    return e.termina(catalogo, info);
}

Status PdfPagina::termina()
{
    QSaveFile archivo(m_ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(documento()) < 0
        || !archivo.commit()) {
        QFile::remove(m_ruta);
        return Status::failure(QStringLiteral("No se pudo escribir el documento «%1»").arg(m_ruta));
    }
    return {};
}

void PdfPagina::cancela()
{
    m_hojas.clear();
    m_imagenes.clear();
    QFile::remove(m_ruta);
}

} // namespace kuz::printing

/*
 * Fixed issuer data for the tests, and a one-pass flattening of an XML document into a map from
 * element path to text.
 */
#include "ApoyoTicketBai.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

namespace kuz::test {

fiscal::ticketbai::EmisorTBAI emisorDemo()
{
    fiscal::ticketbai::EmisorTBAI e;
    e.nif = QStringLiteral("B00000000");
    e.razon = QStringLiteral("Restaurante de Pruebas S.L.");
    e.licencia = QStringLiteral("TBAIGI0000000000");
    e.nifSoftware = QStringLiteral("B11111111");
    e.nombreSoftware = QStringLiteral("KUZ TPV");
    e.versionSoftware = QStringLiteral("3.0");
    e.numeroSerie = QStringLiteral("KUZ0001");
    return e;
}

QMap<QString, QString> elementos(const QByteArray &xml)
{
    QMap<QString, QString> out;
    QXmlStreamReader r(xml);
    QStringList ruta;
    // Siblings of one name seen so far, per parent path.
    QList<QHash<QString, int>> vistos { {} };
    QString texto;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QString nombre = r.qualifiedName().toString();
            // The count starts at 0, so the first sibling keeps its bare name and the second gets
            // "[1]"; a fresh hash per open element restarts the count under each parent.
            const int n = vistos.last()[nombre]++;
            ruta << (n == 0 ? nombre : nombre + QStringLiteral("[%1]").arg(n));
            vistos.append(QHash<QString, int>());
            texto.clear();
        } else if (t == QXmlStreamReader::Characters) {
            texto += r.text();
        } else if (t == QXmlStreamReader::EndElement) {
            // An element without text gets no entry, so it looks the same as an absent one; mid(1)
            // drops the root's name from the path.
            if (!texto.isEmpty())
                out.insert(ruta.mid(1).join(u'/'), texto);
            texto.clear();
            ruta.removeLast();
            vistos.removeLast();
        }
    }
    // Elements closed before the parse error stay in the map beside this entry.
    if (r.hasError())
        out.insert(QStringLiteral("error"), r.errorString());
    return out;
}

} // namespace kuz::test

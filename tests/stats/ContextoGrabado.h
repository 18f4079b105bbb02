#pragma once

#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "support/Dialogos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// A listing's context whose window is the test: what went to the screen, the progress, the busy
// pointer, the workbook calls and every dialog shown (questions answered from `respuestas`).
namespace kuz::stats::prueba {

// Every call a listing makes on its workbook, as a line of text in call order.
class LibroGrabado : public LibroListado
{
public:
    explicit LibroGrabado(QStringList &llamadas)
        : m_llamadas(llamadas)
    { }

    void texto(int fila, int columna, const QString &valor) override
    {
        anota(QStringLiteral("texto %1,%2 %3").arg(fila).arg(columna).arg(valor));
    }
    void importe(int fila, int columna, platform::Importe valor) override
    {
        anota(QStringLiteral("importe %1,%2 %3").arg(fila).arg(columna).arg(textoImporte(valor)));
    }
    void numero(int fila, int columna, double valor) override
    {
        anota(QStringLiteral("numero %1,%2 %3").arg(fila).arg(columna).arg(valor));
    }
    void fecha(int fila, int columna, QDate valor) override
    {
        anota(QStringLiteral("fecha %1,%2 %3")
                  .arg(fila)
                  .arg(columna)
                  .arg(valor.toString(Qt::ISODate)));
    }
    void fuente(int fila, int columna, quint32 color, int puntos, bool negrita) override
    {
        anota(QStringLiteral("fuente %1,%2 %3 %4%5")
                  .arg(fila)
                  .arg(columna)
                  .arg(color)
                  .arg(puntos)
                  .arg(negrita ? QStringLiteral(" negrita") : QString()));
    }
    void bordes(const RangoLibro &r) override { anota(QStringLiteral("bordes ") + rango(r)); }
    void centraSeleccion(const RangoLibro &r) override
    {
        anota(QStringLiteral("centra ") + rango(r));
    }
    void combina(const RangoLibro &r) override { anota(QStringLiteral("combina ") + rango(r)); }
    void anchoColumna(int columna, double caracteres) override
    {
        anota(QStringLiteral("ancho %1 %2").arg(columna).arg(caracteres));
    }
    platform::Result<QString> guardaYAbre() override
    {
        anota(QStringLiteral("guardaYAbre"));
        return QStringLiteral("listados/prueba.xlsx");
    }

private:
    static QString rango(const RangoLibro &r)
    {
        return QStringLiteral("%1,%2:%3,%4")
            .arg(r.fila1)
            .arg(r.columna1)
            .arg(r.fila2)
            .arg(r.columna2);
    }
    void anota(const QString &s) { m_llamadas << s; }
    QStringList &m_llamadas;
};

class ContextoGrabado : public ContextoListado
{
public:
    explicit ContextoGrabado(const SeleccionEstadistica &sel, platform::Db *db = nullptr)
        : ContextoListado(db ? *db : m_sinConexion, sel)
    {
        muestraTexto = [this](const QString &titulo, const QByteArray &texto) {
            pantallas << std::make_pair(titulo, texto);
        };
        creaLibro = [this](const QString &titulo) {
            titulosLibro << titulo;
            return std::make_unique<LibroGrabado>(llamadasLibro);
        };
        alProgreso = [this](int maximo, int valor) {
            progresos << QStringLiteral("%1/%2").arg(valor).arg(maximo);
        };
        alOcupar = [this](bool si) { ocupado << si; };
        alDevolver = [this](const SeleccionEstadistica &s) { devueltas << s; };
        test::respondeDialogos(dialogos, respuestas);
    }
    ~ContextoGrabado() override { platform::Modal::script({}); }

    // The lines of the first text shown on screen, without their line ends.
    QList<QByteArray> lineasPantalla() const
    {
        if (pantallas.isEmpty())
            return {};
        QList<QByteArray> lineas = pantallas.front().second.split('\n');
        for (QByteArray &l : lineas)
            if (l.endsWith('\r'))
                l.chop(1);
        return lineas;
    }

    QList<std::pair<QString, QByteArray>> pantallas;
    QStringList titulosLibro;
    QStringList llamadasLibro;
    QStringList progresos;
    QList<bool> ocupado;
    QList<SeleccionEstadistica> devueltas;
    QStringList dialogos;
    QList<bool> respuestas;

private:
    platform::Db m_sinConexion;
};

// Makes the workbooks of `contexto` real ones named `nombre`, and points `libro` at the last,
// for a look at its grid and for the file it saves.
inline void conLibroReal(ContextoGrabado &contexto, ListadoExcel *&libro, const QString &nombre)
{
    contexto.creaLibro = [&contexto, &libro, nombre](const QString &titulo) {
        contexto.titulosLibro << titulo;
        auto l = std::make_unique<ListadoExcel>(nombre);
        libro = l.get();
        return l;
    };
}

} // namespace kuz::stats::prueba

#pragma once

#include "printing/cocina/TicketCocina.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The tickets of a handheld's kitchen order: ten destinations, each with its own head, bodies,
// foot and counter. Destination 1 is the department's default kitchen printer, 2 to 7 its
// printers Impresora2 to Impresora7, 8 to 10 the all-items printers. A plain function over the
// lines as read: it reads and writes nothing, so the command and the tests share it.
namespace kuz::handheld {

constexpr int kDestinosComanda = 10;

// One line of the table as the order read it.
struct LineaRemota
{
    qlonglong id = 0;
    qlonglong idOrigen = 0; // the dish a message hangs from
    int secuencia = 0;
    bool imprimeCocina = false;
    bool enviaPredCocina = false;
    std::optional<bool> impreso; // as read; Null counts as sent
    bool propia = true; // this order claimed it (false: another send did first)
    std::optional<bool> esMensaje;
    bool platoMenu = false; // a set-menu dish
    std::optional<QString> desc; // the line's own text
    QString texto; // its text on the all-items tickets
    QString textoCocina; // on the others (kitchen language)
    QString atributo;
    QString nombre;
    QString persona;
    double unidades = 0;
    int orden = 0;
    std::array<QString, 7> impresoras; // Impresora1 to 7, device names ("" for none)

    bool sinEnviar() const { return propia && impreso.has_value() && !*impreso; }
};

struct CabeceraRemota
{
    QString departamento;
    QString camarero;
    QString mesa;
    int comensales = 0;
    QDateTime momento;
    int lineasBlanco = 0;
    bool porPersona = false;
    bool resaltar = false;
    bool muestraCliente = false;
    bool atributoGrande = false;
    QString textoOrden = QStringLiteral("*******  Orden:"); // the all-items tickets'
    QString textoOrdenTraducido = QStringLiteral("*******  Orden:"); // the others'
    QString codigoPagina = QStringLiteral("CP850");
    // The device names of destinations 1 to 10 as the walk compares them.
    std::array<QString, kDestinosComanda> dispositivos;
};

struct ComandaCompuesta
{
    std::array<QByteArray, kDestinosComanda> tickets; // destinations 1 to 10
    int nContPred = 0;
    std::array<int, 6> nCont {}; // destinations 2 to 7
    int nContTodo = 0; // 8 to 10, shared
    QStringList contadores; // the log's counters lines, in order
    // The rows each destination prints, as the once-per-printer rule weighs them.
    std::array<std::vector<printing::RenglonComanda>, kDestinosComanda> renglones;

    // The counter of destination `n` (1 to 10).
    int contador(int n) const;
};

ComandaCompuesta ComponeComandaRemota(
    const CabeceraRemota &c, const std::vector<LineaRemota> &lineas);

} // namespace kuz::handheld

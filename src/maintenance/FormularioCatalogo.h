#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kuz::platform {
class RecordSet;
}

namespace kuz::maintenance {

// The three modes of a catalogue window: browsing, creating a record, changing it.
enum class ModoCatalogo { Consulta, Alta, Modificacion };

// "Consulta", "Alta" or "Modificación", as the mode label shows it.
QString textoModo(ModoCatalogo modo);

// What every catalogue window (families, products, articles...) does alike: its mode and what
// each mode enables, the previous/next keys over its list, the keypad or keyboard opened by a
// click on a box, and the fitting of the window to the screen.
class FormularioCatalogo : public QObject
{
    Q_OBJECT
public:
    FormularioCatalogo(platform::Form *ventana, platform::Label *etiquetaModo);

    // Shown only while browsing (the list keys) and only while editing (save, cancel).
    std::vector<QWidget *> botonesConsulta;
    std::vector<QWidget *> botonesEdicion;
    // Enabled only while browsing (the list's frame) and only while editing (the sheet).
    std::vector<QWidget *> zonaConsulta;
    std::vector<QWidget *> zonaEdicion;
    // Enabled while editing, and those only while creating (the code box and its keypad).
    std::vector<QWidget *> activosEdicion;
    std::vector<QWidget *> activosAlta;
    // Takes the focus when editing starts.
    QWidget *focoEdicion = nullptr;

    ModoCatalogo modo() const { return m_modo; }
    bool editando() const { return m_modo != ModoCatalogo::Consulta; }
    void ponModo(ModoCatalogo modo);

    // The previous and next keys: nothing on an empty list; past either end the list comes
    // back to that end with the system beep.
    static void anterior(platform::RecordSet &lista);
    static void siguiente(platform::RecordSet &lista);

    // A click on `disparador` opens the keypad (or keyboard) on `destino`, unless the
    // terminal's touch entry is off (`lDesactivaTactil`; `siempre` opens it all the same) or the
    // box is disabled.
    void tactilNumerico(QWidget *disparador, QWidget *destino, bool siempre = false);
    void tactilTexto(QWidget *disparador, QWidget *destino, bool siempre = false);
    // The keypad and the keyboard on `destino`, as their keys open them.
    void abreNumerico(QWidget *destino);
    void abreTeclado(QWidget *destino);

    // The department's name beside its code: empty for no code or no such department.
    static void muestraNombreDpto(const platform::Label &codigo, platform::Label &nombre);
    // The code and description boxes as a save reads them first: each refusal told ("Falso"
    // icon) with the focus on its box, and nothing returned.
    static std::optional<std::pair<int, QString>> leeCodigoYDescripcion(
        QLineEdit *codigo, QLineEdit *descripcion);

    // With `lAjustarPantalla` on, the window grows by the screen's proportions.
    static void ajustaPantalla(platform::Form &ventana);
    static bool tactilActivo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tactil
    {
        QWidget *disparador;
        QWidget *destino;
        bool numerico;
        bool siempre;
    };
    platform::Form *m_ventana;
    platform::Label *m_etiquetaModo;
    ModoCatalogo m_modo = ModoCatalogo::Consulta;
    std::vector<Tactil> m_tactiles;
};

} // namespace kuz::maintenance

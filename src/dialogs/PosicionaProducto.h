#pragma once

// A catalogue window whose own product list the product search moves to the product it found:
// the window's family box takes the product's family, its list that family's products by code,
// standing on the product. The search tells from the window's name whether the find applies.
namespace kuz::dialogs {

class PosicionaProducto
{
public:
    virtual void posicionaProducto(int categoria, int producto) = 0;

protected:
    ~PosicionaProducto() = default;
};

} // namespace kuz::dialogs

#pragma once
// The articles grid's columns that carry a line's quantities, units and
// lists between the members that fill the grid (the load of a stored
// voucher, the voucher windows) and those that read it (the stock writer,
// the lot requests, the grids' totals). Each has one meaning, whoever
// writes it; its unit is said beside it.
namespace columnas {

// "Cant.": the line's quantity, in the line's own unit (column 5), with its
// sign (a negative one gives back).
constexpr long Cantidad = 8;
// AuxCoeficiente ("Largo" in timber mode): how many base units one unit of
// the line holds; 1 when the line is in its base unit. A factor, never a
// quantity: the line's base quantity is column 8 times this.
constexpr long Coeficiente = 10;
// "Cant. Equiv": the line's quantity in its equivalent unit (column 11).
constexpr long CantidadEquiv = 12;
// The lots list (ListaPipe): typed, one lot per unit or beside the
// quantities of column 25; picked from stock, lot Chr(255) serial items.
constexpr long Lotes = 24;
// The serials list parallel to column 24 (one serial per unit, typed), or
// the quantities of column 24's items, in the line's unit (its base unit
// for the lots of a line in another unit), as magnitudes that take the
// line's sign.
constexpr long Series = 25;
// AuxRestoPorAplicar: what of the line is still to apply, in the line's
// unit, with the line's sign.
constexpr long RestoPorAplicar = 26;
// The voucher type a line loaded negated for its return was loaded from:
// the line moves as that voucher moves. Blank for any other line.
constexpr long TipoOrigenNegado = 73;
// The base unit of the line's article.
constexpr long UnidadBase = 44;
// The line's quantity in its base unit (a weighable line's weight); blank
// or 0 when the coefficient gives it.
constexpr long CantidadBase = 77;

}  // namespace columnas

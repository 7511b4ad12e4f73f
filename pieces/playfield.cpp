/*
 * Defines the two playfields; IsOccupied returns false for every cell.
 */
#include "pieces/playfield.h"

namespace zirk {

Playfield Playfields[2];

bool IsOccupied(const FieldCell& cell) { (void)cell; return false; }
void ResetPlayfield(Playfield& field) { (void)field; }

}  // namespace zirk

// Builds the bullet template of every weapon piece in the catalogue, registered under the path the piece
// names. The same template is the piece's picture on the merge board and the bullet the cannon fires.
#pragma once

// Loads the catalogue if it is not loaded yet; templates already registered in this runtime are kept.
void buildWeaponTemplates();

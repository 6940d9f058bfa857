#pragma once

// Makes the pictures rendered from content/art (":/art/pet.png" and the rest)
// available to the program that links pocketmin_art. Call once before loading
// any of them.
void pocketminInitArt();

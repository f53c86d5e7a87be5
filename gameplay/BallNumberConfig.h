// One row of the number table: balls whose spawn value falls in [MinScale, MaxScale) get a number
// from MinNumber up to MaxNumber - 1.
#pragma once

struct BallNumberConfig {
    float MinScale = 0;
    float MaxScale = 1;
    int MinNumber = 1;
    int MaxNumber = 2;
};

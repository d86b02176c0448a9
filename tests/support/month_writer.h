// Writes month files field by field for the tests and the sample generator.
#pragma once

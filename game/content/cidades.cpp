/*
 * Keeps three parallel tables about the same cities, all in lesson order, so one lesson number
 * picks a name, a description and a position. Moving or adding a city means making the same change
 * in each table, as only the order links them.
 */
#include "content/cidades.h"

namespace lumira {

const std::array<std::string, NUM_CIDADES> NOMES_CIDADES = {
    "Miami",    "Mexico City", "Panama City",  "Bogota",   "Lima",     "Sao Paulo",
    "Asuncion", "Montevideo",  "Buenos Aires", "Santiago", "Bariloche"};

// Builds a new vector on each call. Its size is 12, one more than NUM_CIDADES, so a loop over
// lessons takes its bound from the constant.
std::vector<std::string> descricoesCidades() {
  return {
      "It is the second most populous city in Florida, after Jacksonville, and the 44th in the "
      "country.",
      "Mexico City has thousands of street food stands, and tacos al pastor are one of its "
      "best-known dishes.",
      "Panama City has a rainforest inside the city, the Metropolitan Natural Park, where you can "
      "see sloths and toucans.",
      "Bogota lies about 2,600 metres above sea level, so the weather is cool all year round.",
      "The old town of Lima, with its main square and colonial churches, is a UNESCO World "
      "Heritage Site.",
      "Sao Paulo is the largest city in South America, and it hosted matches of the 1950 and 2014 "
      "football World Cups.",
      "Asuncion is one of the oldest cities in South America and the longest continuously "
      "inhabited area in the Río de la Plata Basin.",
      "Montevideo lies a little further south than Buenos Aires, so it is the southernmost "
      "capital city in the Americas.",
      "Buenos Aires has hundreds of traditional cafés, where people often meet to talk over "
      "a coffee.",
      "Santiago lies in a valley between the Andes and a lower range of mountains near the "
      "coast.",
      "The main economic activity of Bariloche is tourism.",
      "nada",
  };
}

// South and west are negative. Lima, lesson 4, lies 0.04 degrees west of the map's centre at -77,
// so mapa::projeta puts it at x of about 639.7, just left of the middle at 640.
const std::array<Coordenada, NUM_CIDADES> COORDENADAS_CIDADES = {{
    {25.76, -80.19},   // Miami
    {19.43, -99.13},   // Mexico City
    {8.98, -79.52},    // Panama City
    {4.71, -74.07},    // Bogota
    {-12.05, -77.04},  // Lima
    {-23.55, -46.63},  // Sao Paulo
    {-25.26, -57.58},  // Asuncion
    {-34.90, -56.16},  // Montevideo
    {-34.60, -58.38},  // Buenos Aires
    {-33.45, -70.67},  // Santiago
    {-41.13, -71.31},  // Bariloche
}};

}  // namespace lumira

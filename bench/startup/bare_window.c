// The reference for the game's start-up time: a bare SDL program that shows the same window
// the game shows (1024 x 768, hidden until ready, a renderer with linear scaling and a
// streaming texture of the game's pixel layout, cleared to black) and then presents frames
// until it is asked to end.
#include <SDL.h>
#include <signal.h>
#include <string.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1024, 768, SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                        SDL_TEXTUREACCESS_STREAMING, 1024, 768)
                                    : NULL;
    if (texture == NULL) {
        return 1;
    }
    static Uint8 black[1024 * 768 * 4];
    SDL_UpdateTexture(texture, NULL, black, 1024 * 4);
    SDL_ShowWindow(window);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
        SDL_Delay(33);
    }
}
